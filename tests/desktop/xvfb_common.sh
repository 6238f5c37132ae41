# What the Xvfb tests share; sourced, with $work a scratch directory and fail() defined.

# start_xvfb SIZE: an X server on a free display of SIZE (WxH, 24 bits); DISPLAY is exported
# and $started is its process id. Xvfb picks the display and writes its number to descriptor 3.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    started=$!
    i=0
    while [ ! -s "$work/display" ]; do
        i=$((i + 1)); [ $i -le 100 ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
    rm -f "$work/display"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# wait_for_zemow PID: until the window of zemow, process PID, is on the screen.
wait_for_zemow() {
    i=0
    until xwininfo -root -tree 2>/dev/null | grep -q '("zemow" '; do
        i=$((i + 1)); [ $i -le 150 ] || fail "the zemow window did not appear"
        kill -0 "$1" 2>/dev/null || fail "zemow ended before its window appeared"
        sleep 0.1
    done
}

# start_openbox LOG: the window manager on $DISPLAY, once it has taken the screen (a window
# mapped before that may stay unmanaged); $started is its process id.
start_openbox() {
    openbox --sm-disable >"$1" 2>&1 &
    started=$!
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        i=$((i + 1)); [ $i -le 200 ] || fail "openbox did not take the screen: $(cat "$1")"
        # A server that has only just started may turn the first connection away: try again.
        if ! kill -0 "$started" 2>/dev/null; then
            openbox --sm-disable >"$1" 2>&1 &
            started=$!
        fi
        sleep 0.1
    done
}
