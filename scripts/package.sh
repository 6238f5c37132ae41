#!/bin/sh
# Makes the Debian package of a release build:
#
#     scripts/package.sh [BUILD]        # default build/release -> BUILD/package/zemow_*.deb
#
# The build is brought up to date first. SOURCE_DATE_EPOCH, when it is not set, is the time of
# the source tree's last commit, so that every build of one commit gives the same bytes (the
# archive's and the files' times; the binaries are the same wherever the tree is, see
# cmake/DebianFlags.cmake).
set -eu
build=${1:-build/release}
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -n "$source" ] || { echo "package: $build is not a configured build" >&2; exit 2; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi
cmake --build "$build"
rm -rf "$build/package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" ||
    { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/package/zemow_*.deb
