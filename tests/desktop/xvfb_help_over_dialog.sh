#!/bin/sh
# Help over a dialog, as a user meets it under a real X server and window manager (Xvfb and
# openbox, each started here and stopped by its process id): the base systems list (Ctrl+1),
# its Help button by Tab, Tab, Tab and Space, and F1. Each time the help window must stand in
# front of the dialog (last in the window manager's stacking list) and have the keyboard;
# Escape must close it and hand the keyboard back to the dialog. The screen with the help window
# over the dialog is written to OUT_PNG.
#
#     xvfb_help_over_dialog.sh ZEMOW DATA_DIR OUT_PNG
set -eu
zemow=$1
data=$2
out=$3

work=$(mktemp -d)
xvfb=""
wm=""
app=""
cleanup() {
    for p in $app $wm $xvfb; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/xvfb_common.sh"
fail() {
    echo "xvfb_help_over_dialog: $*" >&2
    echo "stacking: $(stacking)" >&2
    [ -f "$work/zemow.log" ] && cat "$work/zemow.log" >&2
    [ -f "$work/openbox.log" ] && cat "$work/openbox.log" >&2
    [ -f "$work/xvfb.log" ] && cat "$work/xvfb.log" >&2
    exit 1
}

# The titles of the managed top-level windows, the one in front last.
stacking() {
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/^[^#]*# //; s/,//g'); do
        xprop -id "$w" _NET_WM_NAME 2>/dev/null | sed 's/^[^"]*"//; s/"$//'
    done | paste -sd '|' -
}
active() {
    xprop -id "$(xdotool getactivewindow 2>/dev/null)" _NET_WM_NAME 2>/dev/null |
        sed 's/^[^"]*"//; s/"$//'
}
# Waits for the front window to be $1 and to have the keyboard: up to $2 tenths of a second
# (default 100; a busy machine starts the server, the window manager and zemow slowly).
in_front() {
    i=0
    until [ "$(stacking | awk -F'|' '{ print $NF }')" = "$1" ] && [ "$(active)" = "$1" ]; do
        i=$((i + 1)); [ $i -le "${2:-100}" ] || return 1
        sleep 0.1
    done
}
# Waits up to ten seconds for no window titled $1 to be managed.
gone() {
    i=0
    while stacking | tr '|' '\n' | grep -qx "$1"; do
        i=$((i + 1)); [ $i -le 100 ] || return 1
        sleep 0.1
    done
}

start_xvfb 1280x1024
xvfb=$started
XDG_RUNTIME_DIR="$work/xdg"
export XDG_RUNTIME_DIR
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_openbox "$work/openbox.log"
wm=$started

"$zemow" -C "$data" -s "$work" >"$work/zemow.log" 2>&1 &
app=$!
in_front "ZEMO for Windows" 400 || fail "the main window did not come up"

xdotool key --clearmodifiers ctrl+1
in_front "Base Systems" || fail "Ctrl+1 opened no parts list"
xdotool key Tab Tab Tab
sleep 0.3
xdotool key space
in_front "ZEMO Help Window" || fail "the Help button's help is not in front of the dialog"
import -window root "$out" || fail "the screen could not be written to $out"
xdotool key Escape
gone "ZEMO Help Window" || fail "Escape did not close the help window"
in_front "Base Systems" || fail "the dialog did not get the keyboard back"

xdotool key F1
in_front "ZEMO Help Window" || fail "F1's help is not in front of the dialog"
xdotool key Escape
gone "ZEMO Help Window" || fail "Escape did not close the help window opened by F1"
in_front "Base Systems" || fail "the dialog did not get the keyboard back after F1"
xdotool key Escape
gone "Base Systems" || fail "Escape did not close the parts list"
kill -0 "$app" 2>/dev/null || fail "zemow ended while the test ran"
echo "xvfb_help_over_dialog: help in front of the dialog by its button and by F1; $out written"
