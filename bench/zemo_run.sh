#!/bin/sh
# The whole-process cost of `zemo run`, against `zemo --version` (the process alone), with the
# runs interleaved (one of each in turn, so that both see the machine in the same state) and
# the medians printed with their ratio:
# - the golden quotation script on the demo data (start-up, a configuration of 19 lines through
#   every dialog, two pricing options, save, load, report, text files and exports);
# - an empty script (start-up alone);
# - peak memory: the quotation's configuration and then 10 or 100,000 clicks on a line (each
#   marks or unmarks a group and repaints the price list); the two peaks must be close, since a
#   long run must not keep what it did.
# The data and the work directory are in a memory file system (/dev/shm when there is one), so
# that the saves' flush to disk does not hide the program's own cost.
#   bench/zemo_run.sh [BUILD_DIR] [N]       (default build/release, 21 runs)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
n=${2:-21}
zemo=$build/bin/zemo
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
work=$(mktemp -d "$shm/zemo-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir "$data"
cp "$build/data/demo/zemow.cfg" "$build/data/demo/pricing.pro" "$build/data/demo/"*.DAT "$data/"
script=$root/tests/golden/quotation.zrun
: > "$work/empty.zrun"
# The quotation's configuration, then clicks on its first line.
clicks() {
    grep -v -e '^save' -e '^get' -e '^append' -e '^report' -e '^clear' "$script"
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) print "mark 0" }'
}
clicks 10 > "$work/clicks10.zrun"
clicks 100000 > "$work/clicks100000.zrun"
export SOURCE_DATE_EPOCH=0 LC_ALL=C

# Milliseconds of one run, in the work directory.
once_ms() {
    start=$(date +%s%N)
    (cd "$work" && "$@" > /dev/null)
    end=$(date +%s%N)
    echo "$start $end" | awk '{ printf "%.3f", ($2 - $1) / 1e6 }'
}
peak_kb() {
    (cd "$work" && /usr/bin/time -f "%M" "$@" 2>&1 > /dev/null | tail -1)
}
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Interleaved: n runs of the baseline and of the command in turn; prints the two medians and
# their ratio.
versus() {
    label=$1
    shift
    : > "$work/base.ms"
    : > "$work/run.ms"
    i=0
    while [ $i -lt "$n" ]; do
        once_ms "$zemo" --version >> "$work/base.ms"
        echo >> "$work/base.ms"
        once_ms "$@" >> "$work/run.ms"
        echo >> "$work/run.ms"
        i=$((i + 1))
    done
    b=$(median < "$work/base.ms")
    r=$(median < "$work/run.ms")
    printf "%-34s %10s %10s %8s\n" "$label" "$b" "$r" "$(echo "$r $b" | awk '{ printf "%.2f", $1 / $2 }')"
}

printf "%-34s %10s %10s %8s\n" "median wall time (ms)" "--version" "run" "ratio"
versus "zemo run (empty script)" "$zemo" run -C "$data" "$work/empty.zrun"
versus "zemo run quotation.zrun" "$zemo" run -C "$data" -a "$script"

# Peak memory, interleaved the same way (medians of 5).
: > "$work/p10"
: > "$work/p100k"
: > "$work/pv"
for i in 1 2 3 4 5; do
    peak_kb "$zemo" --version >> "$work/pv"
    peak_kb "$zemo" run -C "$data" "$work/clicks10.zrun" >> "$work/p10"
    peak_kb "$zemo" run -C "$data" "$work/clicks100000.zrun" >> "$work/p100k"
done
v=$(median < "$work/pv")
a=$(median < "$work/p10")
b=$(median < "$work/p100k")
printf "%-34s %10s\n" "peak RSS (kB): zemo --version" "$v"
printf "%-34s %10s %8s\n" "  quotation + 10 clicks" "$a" "$(echo "$a $v" | awk '{ printf "%.2f", $1 / $2 }')"
printf "%-34s %10s %8s\n" "  quotation + 100,000 clicks" "$b" "$(echo "$b $v" | awk '{ printf "%.2f", $1 / $2 }')"
printf "%-34s %19s\n" "  100,000 clicks against 10" "$(echo "$b $a" | awk '{ printf "%.2f", $1 / $2 }')"
# A long run must stay within 1.2 times the memory of a short one.
if ! echo "$b $a" | awk '{ exit !($1 <= 1.2 * $2) }'; then
    echo "zemo_run.sh: peak memory after 100,000 clicks is over the goal of 1.2 times that after 10" >&2
    exit 1
fi
