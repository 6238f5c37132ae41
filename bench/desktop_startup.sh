#!/bin/sh
# Start-up to the first paint of the main window: zemow on the demo data against a minimal Qt
# program (a QMainWindow with one QLabel), both quitting right after their first paint, each
# started directly by hyperfine (-N), in rounds; prints each round's medians and ratio and the
# range of the ratios (the goal is at most 1.3).
#
#     bench/desktop_startup.sh [BUILD_DIR] [RUNS] [ROUNDS]   # default build/release, 20 runs, 3 rounds
#
# Without a display it uses Qt's offscreen platform. Needs hyperfine and python3.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-20}
rounds=${3:-3}
zemow=$build/bin/zemow
minimal=$build/bench/desktop_minimal_window
data=$build/data/demo
for f in "$zemow" "$minimal"; do
    [ -x "$f" ] || { echo "desktop_startup: $f is missing; build the release preset first" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "desktop_startup: needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=""
r=1
while [ $r -le "$rounds" ]; do
    hyperfine -N --style none --warmup 3 --runs "$runs" --export-json "$work/round$r.json" \
        "$minimal" "$zemow -C $data -s $work --quit-after-first-paint" > /dev/null 2>&1
    files="$files $work/round$r.json"
    r=$((r + 1))
done
# shellcheck disable=SC2086
exec python3 bench/support/hyperfine_ratio.py "zemow first paint vs a QMainWindow with a QLabel" 1.3 $files
