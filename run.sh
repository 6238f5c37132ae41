#!/bin/sh
# Builds the programs and runs the desktop program zemow on the demo data; without a display
# (neither DISPLAY nor WAYLAND_DISPLAY set) it runs the scripted demo through zemo instead.
set -eu
cd "$(dirname "$0")"
./scripts/setup.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"

data=build/release/data/demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset): running the scripted demo instead of zemow"
    exec build/release/bin/zemo run -C "$data" data/demo/demo.zrun
fi
exec build/release/bin/zemow -C "$data" "$@"
