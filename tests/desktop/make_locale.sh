#!/bin/sh
# Generates the locale $2 (de_DE.UTF-8) into the directory $1 from the definitions of Debian's
# `locales` package, for tests that run with LOCPATH=$1: no test relies on the locales the
# machine has generated.
set -eu
dir=$1
name=$2
input=${name%%.*}
charmap=${name#*.}
mkdir -p "$dir"
# localedef exits 1 for mere warnings; the locale is there when its numeric part is.
localedef -i "$input" -f "$charmap" "$dir/$name" || true
test -f "$dir/$name/LC_NUMERIC"
