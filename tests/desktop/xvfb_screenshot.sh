#!/bin/sh
# zemow under a real X server: Xvfb is started here and stopped by its process id, a
# configuration saved by the scripted twin is opened from zemow's command line, the slot
# window is opened with Ctrl+8 and dragged aside, and the screen is written to OUT_PNG. Fails when the main
# window does not appear or the picture is empty.
#
#     xvfb_screenshot.sh ZEMO ZEMOW DATA_DIR OUT_PNG
set -eu
zemo=$1
zemow=$2
data=$3
out=$4

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "xvfb_screenshot: $*" >&2; [ -f "$work/zemow.log" ] && cat "$work/zemow.log" >&2; exit 1; }
. "$(dirname "$0")/xvfb_common.sh"

# The saved configuration: a customer, a desktop with a hard disk, three systems.
cat > "$work/quote.zrun" <<'SCRIPT'
customer 1 "Q-1993-042"
customer 2 "Smith & Sons Ltd"
command 300
pick D325SX
enter
take HD210
no
systems 3
save-as QUOTE
SCRIPT
(cd "$work" && "$zemo" run -C "$data" quote.zrun >/dev/null) || fail "zemo run could not save the configuration"
[ -s "$work/QUOTE.CFF" ] || fail "no QUOTE.CFF was saved"

start_xvfb 1280x960
xvfb=$started
XDG_RUNTIME_DIR="$work/xdg"
export XDG_RUNTIME_DIR
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$zemow" -C "$data" -s "$work" "$work/QUOTE.CFF" >"$work/zemow.log" 2>&1 &
app=$!
wait_for_zemow "$app"
sleep 1
win=$(xdotool search --classname zemow | head -n 1)
[ -n "$win" ] && xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+8
sleep 1
# The slot window is dragged by its caption to the lower right, off the list's headings.
xdotool mousemove 120 119 mousedown 1 mousemove 400 300 mousemove 870 540 mouseup 1 || true
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "zemow ended while the test ran"

import -window root "$out" || fail "the screen could not be written to $out"
colours=$(/usr/bin/convert "$out" -format %k info:)
[ "$colours" -gt 16 ] || fail "the screenshot $out is empty ($colours colours)"
echo "xvfb_screenshot: $out written ($colours colours)"
