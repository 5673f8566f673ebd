#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process cost of a five-item pass, measured on a built program:
# instructions (callgrind, start-up included) up to the first page and for
# the full listing, the full listing's wall time through a pipe against
# cat of the same bytes, and the peak resident memory. One more row keeps
# start-up in sight: the wall time of a one-item pass against /bin/true.
# usage: bench/measure.sh PROGRAM [RUNS]     (needs valgrind and /usr/bin/time)
set -euo pipefail

# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
needs measure.sh "bench/measure.sh PROGRAM [RUNS]" "${1:-}" valgrind time
prog=$(realpath "$1")
runs=${2:-51}
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT

printf '0 0 5\n' > "$d/page.in"
printf '0 0 5 /\n' > "$d/all.in"
printf '0 0 1\n' > "$d/one.in"
"$prog" < "$d/all.in" > "$d/all.out"

# Instructions of one whole run, start-up included.
instr() {
    valgrind --tool=callgrind --callgrind-out-file="$d/cg" "$prog" < "$1" > /dev/null 2> "$d/cg.err"
    sed -n 's/^totals: *//p' "$d/cg"
}

# Digits in groups of three.
group() { echo "$1" | sed -e :a -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/;ta'; }

page=$(instr "$d/page.in")
all=$(instr "$d/all.in")

# The full listing through a pipe, against cat of the same bytes: the same
# two processes and pipe.
listing() { "$prog" < "$d/all.in" | cat > /dev/null; }
# shellcheck disable=SC2002
copy() { cat "$d/all.out" | cat > /dev/null; }
read -r up uc <<< "$(race "$runs" listing copy)"

# A one-item pass, nearly all start-up, against a process that does nothing.
one() { "$prog" < "$d/one.in" > /dev/null; }
nothing() { /bin/true < "$d/one.in" > /dev/null; }
read -r uo ut <<< "$(race "$runs" one nothing)"

rss=$( { /usr/bin/time -v "$prog" < "$d/all.in" > /dev/null; } 2>&1 | sed -n 's/.*Maximum resident set size (kbytes): *//p')

load=$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')
cpus=$(nproc 2>/dev/null || echo '?')
echo "| measure (five-item pass) | target | result |"
echo "|---|---|---|"
printf '| instructions to the first page | at most 6,500,000 | %s |\n' "$(group "$page")"
printf '| instructions for the full listing | at most 20,000,000 | %s |\n' "$(group "$all")"
printf '| wall time, full listing into a pipe, against cat of its %s bytes (median of %d) | at most 1.5 times | %s (%.1f ms / %.1f ms) |\n' \
    "$(wc -c < "$d/all.out")" "$runs" "$(awk -v a="$up" -v b="$uc" 'BEGIN {printf "%.2f", a / b}')" \
    "$(awk -v a="$up" 'BEGIN {print a / 1000}')" "$(awk -v b="$uc" 'BEGIN {print b / 1000}')"
printf '| peak resident memory | at most 5 MiB (5120 KiB) | %s KiB |\n' "$rss"
printf '| wall time, one-item pass, against /bin/true (median of %d) | none | %s (%.2f ms / %.2f ms) |\n' \
    "$runs" "$(awk -v a="$uo" -v b="$ut" 'BEGIN {printf "%.2f", a / b}')" \
    "$(awk -v a="$uo" 'BEGIN {print a / 1000}')" "$(awk -v b="$ut" 'BEGIN {print b / 1000}')"
echo
echo "wall time: PROGRAM < in | cat > /dev/null against cat out | cat > /dev/null, alternating;"
echo "one-item pass: PROGRAM < in > /dev/null against /bin/true < in > /dev/null, alternating"
echo "load average at the end (1, 5, 15 min): $load on $cpus CPUs"
