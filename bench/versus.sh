#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process wall time of two builds of the program on the same input,
# run alternately so that a change of load hits both alike: the medians and
# their ratio A / B. A speed device stays only if the build with it beats
# the build without it beyond run-to-run noise, and again on a second run.
# usage: bench/versus.sh A B [RUNS] [INPUT]
#   INPUT is the text typed, as printf takes it; default '0 0 5 /\n', a
#   five-item pass listed in full. Output goes through a pipe to cat.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
a=$(realpath "$1")
b=$(realpath "$2")
runs=${3:-51}
input=${4:-'0 0 5 /\n'}
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT

# shellcheck disable=SC2059
printf "$input" > "$d/in"
"$a" < "$d/in" > "$d/a.out"
"$b" < "$d/in" > "$d/b.out"
cmp -s "$d/a.out" "$d/b.out" || echo "note: the two builds print different bytes" >&2

runa() { "$a" < "$d/in" | cat > /dev/null; }
runb() { "$b" < "$d/in" | cat > /dev/null; }
read -r ma mb <<< "$(race "$runs" runa runb)"
load=$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')
awk -v a="$ma" -v b="$mb" -v n="$runs" -v l="$load" 'BEGIN {
    printf "A %.3f ms, B %.3f ms (medians of %d alternating runs): A / B = %.3f\n", a / 1000, b / 1000, n, a / b
    printf "load average at the end (1, 5, 15 min): %s\n", l
}'
