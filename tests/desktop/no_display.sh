#!/bin/sh
# zemow's help and version need no window system: each option below is run with no display
# named at all and must exit 0 having printed what it is asked for; onto a full disk it must
# fail and say so.
#
#     no_display.sh ZEMOW
set -eu
zemow=$1
status=0
while IFS='|' read -r option expected; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$zemow" $option 2>&1) && rc=0 || rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "no_display: zemow $option exited $rc: $out" >&2
        status=1
    elif ! printf '%s\n' "$out" | grep -q -- "$expected"; then
        echo "no_display: zemow $option printed no \"$expected\": $out" >&2
        status=1
    fi
    full=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$zemow" $option 2>&1 >/dev/full) && rc=0 || rc=$?
    if [ "$rc" -eq 0 ] || ! printf '%s\n' "$full" | grep -q "standard output cannot be written"; then
        echo "no_display: zemow $option onto /dev/full exited $rc: $full" >&2
        status=1
    fi
done <<'CASES'
--help|Usage: .*zemow \[options\] \[FILE\]
-h|--user-data
-?|--user-data
--help-all|-s, --settings <DIR>
--version|^zemow [0-9]
-v|^zemow [0-9]
-a --version|^zemow [0-9]
CASES
exit $status
