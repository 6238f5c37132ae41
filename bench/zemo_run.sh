#!/bin/sh
# The whole-process cost of a scripted quotation: `zemo run` of the golden quotation script on the
# demo data (start-up, a configuration of 19 lines through every dialog, two pricing options,
# save, load, report, text files and exports), against `zemo --version` (the process alone) and
# an empty script (start-up alone). Prints the mean wall time of N runs and the peak resident set.
#   bench/zemo_run.sh [BUILD_DIR] [N]       (default build/release, 50 runs)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
n=${2:-50}
zemo=$build/bin/zemo
data=$build/data/demo
script=$root/tests/golden/quotation.zrun
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/empty.zrun"
export SOURCE_DATE_EPOCH=0 LC_ALL=C

# mean milliseconds of n runs of the command, in the work directory
mean_ms() {
    start=$(date +%s%N)
    i=0
    while [ $i -lt "$n" ]; do
        (cd "$work" && "$@" > /dev/null)
        i=$((i + 1))
    done
    end=$(date +%s%N)
    echo "$start $end $n" | awk '{ printf "%.3f", ($2 - $1) / 1e6 / $3 }'
}
peak_kb() {
    (cd "$work" && /usr/bin/time -f "%M" "$@" 2>&1 > /dev/null | tail -1)
}

printf "%-28s %10s %12s\n" "run" "mean ms" "peak RSS kB"
printf "%-28s %10s %12s\n" "zemo --version" "$(mean_ms "$zemo" --version)" \
    "$(peak_kb "$zemo" --version)"
printf "%-28s %10s %12s\n" "zemo run (empty script)" \
    "$(mean_ms "$zemo" run -C "$data" "$work/empty.zrun")" \
    "$(peak_kb "$zemo" run -C "$data" "$work/empty.zrun")"
printf "%-28s %10s %12s\n" "zemo run quotation.zrun" \
    "$(mean_ms "$zemo" run -C "$data" -a "$script")" \
    "$(peak_kb "$zemo" run -C "$data" -a "$script")"
