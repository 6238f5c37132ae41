#!/bin/sh
# Runs the commands of the README as a new user copies them: every indented block, in order, in
# one shell, from a folder that looks like the top of a checkout after ./run.sh (build/release
# and data as there), with nothing else set up. The blocks that build or test the checkout
# itself (./run.sh, ./check.sh) are left out, and so are those that start the desktop program
# (it waits for its user; its own tests run it under a display).
#   run_readme.sh SOURCE_DIR BINARY_DIR
set -eu
source_dir=$1
binary_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build"
ln -s "$binary_dir" "$work/build/release"
ln -s "$source_dir/data" "$work/data"
# The indented lines, with blocks that run ./run.sh, ./check.sh or zemow dropped.
awk '
    function keep(b) { return b != "" && b !~ /\.\/(run|check)\.sh/ && b !~ /(^|\n)zemow / }
    /^    / { block = block substr($0, 5) "\n"; next }
    { if (keep(block)) printf "%s", block; block = "" }
    END { if (keep(block)) printf "%s", block }
' "$source_dir/README.md" > "$work/readme.sh"
cd "$work"
export SOURCE_DATE_EPOCH=0 LC_ALL=C
sh -eu readme.sh > readme.out 2> readme.err || {
    echo "a README command failed:"; cat readme.err; exit 1; }
# Each command ran to its end; the quotation's files are there.
for f in QUOTE.CFF QUOTE.TXT QUOTE.CF2 repriced/QUOTE.CFF mycat/zemow.cfg mycat/my.yaml; do
    [ -e "$f" ] || { echo "the README's commands wrote no $f"; exit 1; }
done
