#!/bin/sh
# zemow prints through its printing module: under Xvfb, a saved configuration is opened, the
# PDF file device chosen in File > Select Printer... and File > Print answered with a file
# name; the PDF must hold the quotation. The printer list and the PDF device come from
# lib/zemo/modules/zemo-print.so, which the program loads on that first use.
#
#     xvfb_print_pdf.sh ZEMO ZEMOW DATA_DIR
set -eu
zemo=$1
zemow=$2
data=$3

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "xvfb_print_pdf: $*" >&2; [ -f "$work/zemow.log" ] && cat "$work/zemow.log" >&2; exit 1; }
. "$(dirname "$0")/xvfb_common.sh"

# wait_for_window CAPTION: until a window of that caption is on the screen; it is then given
# the keys (there is no window manager to do it).
wait_for_window() {
    i=0
    until xwininfo -root -tree 2>/dev/null | grep -q "\"$1\": (\"zemow\""; do
        i=$((i + 1)); [ $i -le 200 ] || fail "no window \"$1\" appeared"
        sleep 0.1
    done
    sleep 0.3
    shown=$(xdotool search --name "^$1\$" | head -n 1)
    [ -n "$shown" ] && xdotool windowfocus --sync "$shown" 2>/dev/null || true
    sleep 0.2
}
# The main window given the keys again (there is no window manager to do it).
focus_main() {
    win=$(xdotool search --classname zemow | head -n 1)
    [ -n "$win" ] && xdotool windowfocus --sync "$win" 2>/dev/null || true
}

printf 'command 300\npick D325SX\nenter\ntake HD210\nno\nsave-as QUOTE\n' > "$work/quote.zrun"
(cd "$work" && "$zemo" run -C "$data" quote.zrun >/dev/null) || fail "zemo run could not save the configuration"

start_xvfb 1280x960
xvfb=$started
XDG_RUNTIME_DIR="$work/xdg"
export XDG_RUNTIME_DIR
mkdir -m 700 "$XDG_RUNTIME_DIR"

# No CUPS scheduler to ask: the printer list holds the file devices alone, the PDF file first.
CUPS_SERVER="$work/no-scheduler.sock" "$zemow" -C "$data" -s "$work" "$work/QUOTE.CFF" \
    >"$work/zemow.log" 2>&1 &
app=$!
wait_for_zemow "$app"
sleep 0.5
focus_main
# File > Select Printer...: the PDF file device, first in the list.
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key r
wait_for_window "Printer Selection"
xdotool key Return
sleep 0.3
focus_main
# File > Print: the file dialog of the PDF device.
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key p
wait_for_window "Print to File"
# Typed once the dialog's name field has the keys (what comes before is lost).
sleep 0.3
xdotool type "$work/quote.pdf"
xdotool key Return
i=0
until [ -s "$work/quote.pdf" ] && pdftotext "$work/quote.pdf" - 2>/dev/null | grep -q "HD210"; do
    i=$((i + 1)); [ $i -le 300 ] || fail "no PDF with the quotation was written"
    sleep 0.1
done
kill -0 "$app" 2>/dev/null || fail "zemow ended while the test ran"
! grep -q "printing is not available" "$work/zemow.log" || fail "the printing module was not loaded"
echo "xvfb_print_pdf: the quotation was printed to a PDF through the printing module"
