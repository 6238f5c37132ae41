#!/bin/sh
# Start-up to the first paint of the main window: zemow on the demo data against a minimal Qt
# program that opens one window, both quitting right after their first paint, run alternately
# in the same run. Prints the median of each and the ratio (the target is at most 1.5).
#
#     bench/desktop_startup.sh [BUILD_DIR] [RUNS]     # default build/release, 15 runs
#
# Without a display it uses Qt's offscreen platform.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-15}
zemow=$build/bin/zemow
minimal=$build/bench/desktop_minimal_window
data=$build/data/demo
for f in "$zemow" "$minimal"; do
    [ -x "$f" ] || { echo "desktop_startup: $f is missing; build the release preset first" >&2; exit 2; }
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

# Milliseconds of one run of the command; a run that fails stops the benchmark.
time_ms() {
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "desktop_startup: '$*' failed" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One warm-up run each (file caches, font caches), then the pairs.
time_ms "$minimal" >/dev/null
time_ms "$zemow" -C "$data" -s "$settings" --quit-after-first-paint >/dev/null
a=""; b=""
i=0
while [ $i -lt "$runs" ]; do
    a="$a $(time_ms "$minimal")"
    b="$b $(time_ms "$zemow" -C "$data" -s "$settings" --quit-after-first-paint)"
    i=$((i + 1))
done
base=$(echo $a | tr ' ' '\n' | median)
prog=$(echo $b | tr ' ' '\n' | median)
awk -v base="$base" -v prog="$prog" -v runs="$runs" 'BEGIN {
    ratio = prog / base
    printf "start-up to first paint, median of %d runs: minimal Qt window %.1f ms, zemow %.1f ms, ratio %.2f (target <= 1.5): %s\n",
           runs, base / 1000, prog / 1000, ratio, ratio <= 1.5 ? "ok" : "TOO SLOW"
    exit ratio <= 1.5 ? 0 : 1
}'
