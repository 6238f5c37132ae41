#!/bin/sh
# zemo copied to a folder without lib/zemo beside it: the run goes on, a print to a PDF file
# says on stderr why printing is not available and prints nothing (the program itself, as when
# any device cannot be made, shows no box).
#   no_print_module.sh ZEMO DEMO_DIR
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cp "$1" "$work/bin/zemo"
cd "$work"
printf 'command 300\npick D433\nenter\ntake HD340S\nprinter quote.pdf\nprint\nstate\n' > print.zrun
"$work/bin/zemo" run -C "$2" print.zrun > out.txt 2> err.txt || true
cat out.txt err.txt
grep -q "zemo: printing is not available: .*zemo-print.so" err.txt || { echo "FAIL: no reason on stderr"; exit 1; }
! grep -q "^printed:" out.txt || { echo "FAIL: reported as printed"; exit 1; }
grep -q "^state:" out.txt || { echo "FAIL: the run did not go on"; exit 1; }
[ ! -e quote.pdf ] || { echo "FAIL: a PDF was written"; exit 1; }
echo "printing without the module: ok"
