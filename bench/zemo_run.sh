#!/bin/sh
# The whole-process cost of `zemo`, each program started directly by hyperfine (-N: no shell,
# no `date` around a run), in rounds, each round's ratio of medians printed and their range:
# - `zemo --version` against a C++ program that prints one line (libstdc++ alone);
# - the golden quotation script on the demo data (start-up, a configuration of 19 lines through
#   every dialog, two pricing options, save, load, report, text files and exports) against
#   `zemo --version`; an empty script (start-up alone) the same way;
# - peak memory: the quotation's configuration and then 10 or 100,000 clicks on a line (each
#   marks or unmarks a group and repaints the price list); the two peaks must be close, since a
#   long run must not keep what it did.
# The data and the work directory are in a memory file system (/dev/shm when there is one), so
# that the saves' flush to disk does not hide the program's own cost.
#   bench/zemo_run.sh [BUILD_DIR] [RUNS] [ROUNDS]    (default build/release, 40 runs, 3 rounds)
# Needs hyperfine (Debian's package) and python3.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
n=${2:-40}
rounds=${3:-3}
zemo=$build/bin/zemo
oneline=$build/bench/bench_print_one_line
ratio=$root/bench/support/hyperfine_ratio.py
command -v hyperfine >/dev/null || { echo "zemo_run.sh: needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
work=$(mktemp -d "$shm/zemo-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir "$data"
cp "$build/data/demo/zemow.cfg" "$build/data/demo/pricing.pro" "$build/data/demo/"*.DAT "$data/"
script=$root/tests/golden/quotation.zrun
cp "$script" "$work/quotation.zrun"
: > "$work/empty.zrun"
# The quotation's configuration, then clicks on its first line.
clicks() {
    grep -v -e '^save' -e '^get' -e '^append' -e '^report' -e '^clear' "$script"
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) print "mark 0" }'
}
clicks 10 > "$work/clicks10.zrun"
clicks 100000 > "$work/clicks100000.zrun"
export SOURCE_DATE_EPOCH=0 LC_ALL=C

peak_kb() {
    (cd "$work" && /usr/bin/time -f "%M" "$@" 2>&1 > /dev/null | tail -1)
}
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# versus LABEL GOAL BASELINE COMMAND: `rounds` hyperfine runs of the two commands, in the work
# directory; prints each round and the range of the ratios.
versus() {
    label=$1 goal=$2 base=$3 cmd=$4
    files=""
    r=1
    while [ $r -le "$rounds" ]; do
        (cd "$work" && hyperfine -N --style none --warmup 3 --runs "$n" \
            --export-json "$work/round$r.json" "$base" "$cmd" > /dev/null 2>&1)
        files="$files $work/round$r.json"
        r=$((r + 1))
    done
    # shellcheck disable=SC2086
    python3 "$ratio" "$label" "$goal" $files || true
}

versus "zemo --version vs one line printed" 1.5 "$oneline" "$zemo --version"
versus "zemo run (empty script) vs --version" 0 "$zemo --version" "$zemo run -C $data empty.zrun"
versus "zemo run quotation vs --version" 1.3 "$zemo --version" "$zemo run -C $data -a quotation.zrun"

# Peak memory, the three runs in turn (medians of 5).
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
