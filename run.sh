#!/bin/sh
# Builds the program and runs it on the demo data.
set -eu
cd "$(dirname "$0")"
./scripts/setup.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"

data=build/release/data/demo
exec build/release/bin/zemo run -C "$data" data/demo/demo.zrun
