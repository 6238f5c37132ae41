#!/bin/sh
# zemow seen from outside, as a user's tools see it: under a real X server with a window
# manager (openbox) and the accessibility bus, on a 1024x768 and a 1920x1080 screen, a long
# quotation opened from the command line. Through the bus (desktop_outside.py) it checks that
# the price list and its scroll bars lie inside the main window and on the screen (also after
# the main window is made 900x600), that the bay window leaves the slot window's table
# readable, and that the slot window stays in front of the list after Ctrl+8, Ctrl+7, Ctrl+7
# and a click in the list (a click on its first row opens the slot's details, not a line of
# the list), and that the keys come back to the main window when a chain of dialogs closes. The screens go to OUT_DIR: the side windows open (zemow-WxH-sides.png), a dialog
# over them (zemow-WxH-dialog.png) and the smaller main window (zemow-WxH-900x600.png).
#
#     xvfb_desktop.sh ZEMO ZEMOW DATA_DIR OUT_DIR
set -eu
zemo=$1
zemow=$2
data=$3
out=$4
check="/usr/bin/python3 $(dirname "$0")/desktop_outside.py"

work=$(mktemp -d)
pids=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    for p in $pids; do wait "$p" 2>/dev/null || true; done
    pids=""
}
trap 'cleanup; rm -rf "$work"' EXIT
fail() {
    echo "xvfb_desktop: $*" >&2
    [ -f "$work/zemow.log" ] && cat "$work/zemow.log" >&2
    exit 1
}
. "$(dirname "$0")/xvfb_common.sh"
mkdir -p "$out"

# The long quotation: a desktop through every category, a customer, three systems.
cat > "$work/long.zrun" <<'SCRIPT'
command 300
pick D325SX
enter
take HD210
yes
button 3
pick LNGUS
enter
take KB101US
button 2
pick MON17
enter
take VGA1MB
button 4
pick SLOTX
enter
pick SOUND16
enter
pick MODEM24
enter
pick NET16
enter
pick TAPE250
enter
yes
pick "Memory expansion"
enter
pick MEM4MB
enter
cancel
cancel
button 5
pick HDOS50
enter
take "on 3.5in 1.44MB diskettes"
pick OFFICE
enter
take "on 3.5in 1.44MB diskettes"
pick NETPK5
enter
cancel
button 6
pick SVCGOLD
enter
customer 1 "Q-1993-042"
customer 2 "Smith & Sons Ltd"
systems 3
save-as LONGQ
SCRIPT
(cd "$work" && "$zemo" run -C "$data" long.zrun >/dev/null) || fail "zemo run could not save the quotation"
[ -s "$work/LONGQ.CFF" ] || fail "no LONGQ.CFF was saved"

# One screen: the X server, the session bus with the accessibility bus, the window manager.
desktop() {
    size=$1
    start_xvfb "$size"
    pids="$pids $started"
    eval "$(dbus-launch --sh-syntax)"
    pids="$pids $DBUS_SESSION_BUS_PID"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
    pids="$pids $!"
    start_openbox "$work/openbox.log"
    pids="$pids $started"
}

# activate WIN: gives zemow's window the keys; a window manager under load may not have taken
# the new window on yet, so a few tries.
activate() {
    i=0
    until xdotool windowactivate --sync "$1" >/dev/null 2>&1; do
        i=$((i + 1)); [ $i -le 20 ] || fail "the window manager cannot activate zemow"
        sleep 0.2
    done
}

# start_zemow NAME [FILE...]: zemow on the accessibility bus with settings and a runtime
# directory of NAME's own, given the keys; $app is its process id, $win its window.
start_zemow() {
    name=$1
    shift
    XDG_RUNTIME_DIR="$work/xdg-$name"
    export XDG_RUNTIME_DIR
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    mkdir "$work/settings-$name"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$zemow" -C "$data" -s "$work/settings-$name" "$@" \
        >"$work/zemow.log" 2>&1 &
    app=$!
    pids="$pids $app"
    wait_for_zemow "$app"
    sleep 1.5
    win=$(xdotool search --classname zemow | head -n 1)
    activate "$win"
}

click() {
    # shellcheck disable=SC2046
    xdotool mousemove $1 click 1
    sleep 0.7
}

key() {
    xdotool key --clearmodifiers "$1"
    sleep 0.7
}

shot() {
    import -window root "$out/$1" || fail "the screen could not be written to $out/$1"
    echo "xvfb_desktop: $out/$1"
}

run_screen() {
    size=$1
    width=${size%x*}
    height=${size#*x}
    desktop "$size"
    start_zemow "$size" "$work/LONGQ.CFF"

    $check places
    $check inside "$list" "$width" "$height" || fail "$size: the list does not fit"

    # Both side windows open: the bays leave the slots' table readable, both lie over the list.
    key ctrl+8
    key ctrl+7
    $check places
    $check clear "$bays" "$slots" || fail "$size: the bay window hides the slot window"
    shot "zemow-$size-sides.png"

    # A dialog over them: the details of the first slot, reached by a click where the slot
    # window lies over the list and the bays do not.
    $check gone "no such window"
    click "$($check row "$slots")"
    $check dialog || fail "$size: a click on the slot window's first row opened no dialog"
    shot "zemow-$size-dialog.png"
    key Return
    $check nodialog || fail "$size: the slot details did not close"

    # Ctrl+7 closes the bay window in front; the slot window stays in front of the list, also
    # after a click in the list.
    key ctrl+7
    $check gone "$bays" || fail "$size: Ctrl+7 did not close the bay window"
    click "$($check free "$list" "$slots")"
    click "$($check row "$slots")"
    $check dialog || fail "$size: the slot window went behind the list"
    key Return
    $check nodialog || fail "$size: the slot details did not close"

    # A smaller main window: the list is fitted into it again.
    xdotool windowsize --sync "$win" 900 600 2>/dev/null || xdotool windowsize "$win" 900 600
    sleep 1
    $check places
    $check inside "$list" "$width" "$height" || fail "$size: the list does not fit 900x600"
    shot "zemow-$size-900x600.png"

    kill -0 "$app" 2>/dev/null || fail "zemow ended while the test ran"
    cleanup
}

# The window with the keys (_NET_ACTIVE_WINDOW) as a number, or nothing.
active_window() {
    xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}

# A base system chosen by keys alone through three dialogs, one opened over another (the parts
# list, its exclusive options, then the optional component over the parts list): once they
# have closed, the main window has the keys again, without a click.
keys_come_back() {
    desktop 1024x768
    start_zemow back
    key ctrl+1
    key Return
    key Return
    key Escape
    sleep 0.5
    [ "$(active_window)" = "$(printf '0x%x' "$win")" ] ||
        fail "after the dialogs closed the keys went to $(active_window), not the main window"
    key ctrl+8
    $check shown "$slots" || fail "Ctrl+8 after the dialogs opened no slot window"
    cleanup
}

list="List price"
slots="Expansion Slots"
bays="Drive Bays"

keys_come_back
run_screen 1024x768
run_screen 1920x1080
