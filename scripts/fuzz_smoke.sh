#!/bin/sh
# Builds the libFuzzer targets (the fuzz preset, clang with the address and undefined behaviour
# sanitizers) and runs each one for a few seconds from its seeds, so that every target keeps
# building, starting and getting through its seeds. A crash, a sanitizer report or a leak fails
# the run, and the input that caused it is kept in build/fuzz/smoke/TARGET/.
#
#     scripts/fuzz_smoke.sh [SECONDS]      # default 3 seconds a target
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-3}
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

smoke=build/fuzz/smoke
rm -rf "$smoke"
mkdir -p "$smoke"
# target:seeds, one a line; the profile fuzzer also takes the profile's keywords.
cases="fuzz_catalogue:catalogue fuzz_catalogue_tools:catalogue fuzz_cff:cff fuzz_compile:compile
       fuzz_helpfile:helpfile fuzz_pricelist:pricelist fuzz_profile:profile fuzz_run:run
       fuzz_settings:settings"
for c in $cases; do
    target=${c%%:*} seeds=${c#*:}
    mkdir -p "$smoke/$target/corpus"
    extra=""
    [ "$target" = fuzz_profile ] && extra="-dict=fuzz/profile.dict"
    # New inputs go to a corpus of the run's own, never into the checked-in seeds.
    echo "build/fuzz/fuzz/$target -max_total_time=$seconds -print_final_stats=0 $extra" \
         "-artifact_prefix=$smoke/$target/ $smoke/$target/corpus fuzz/seeds/$seeds" \
         "> $smoke/$target/log 2>&1 || { echo \"fuzz_smoke: $target failed:\"; tail -40 $smoke/$target/log; exit 1; }"
done > "$smoke/commands"
# As many at once as there are processors; each fails the whole run if it finds anything.
status=0
xargs -P "$jobs" -I{} sh -c {} < "$smoke/commands" || status=1
[ "$status" -eq 0 ] && echo "fuzz_smoke: every target ran ${seconds}s from its seeds without a finding"
exit $status
