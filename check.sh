#!/bin/sh
# Builds the release and the sanitizer configurations and runs every test of both through CTest;
# then the core and zemo once more without Qt (the core preset cannot find it), with their tests,
# so that nothing outside the desktop comes to need it; last the fuzz targets, built and run for
# a few seconds each from their seeds (scripts/fuzz_smoke.sh).
set -eu
cd "$(dirname "$0")"
# The fuzz targets (last, a few seconds each) need clang and its fuzzer runtime as well.
ZEMO_SETUP_EXTRA="clang libclang-rt-14-dev" ./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
for preset in release asan core; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz"
./scripts/fuzz_smoke.sh 3
