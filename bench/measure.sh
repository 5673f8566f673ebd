#!/bin/bash
# Whole-process cost of a five-item pass, measured on a built program:
# instructions (callgrind, start-up included) up to the first page and for
# the full listing, the full listing's wall time through a pipe against
# cat of the same bytes, and the peak resident memory. One more row keeps
# start-up in sight: the wall time of a one-item pass against /bin/true.
# usage: bench/measure.sh PROGRAM [RUNS]     (needs valgrind and /usr/bin/time)
set -euo pipefail

# The tools first: without them the figures would be errors.
need=()
command -v valgrind >/dev/null || need+=("valgrind (Debian package valgrind)")
[ -x /usr/bin/time ] || need+=("/usr/bin/time (Debian package time)")
if [ ${#need[@]} -gt 0 ]; then
    echo "measure.sh: missing ${need[*]}; ./deps --bench installs them" >&2
    exit 1
fi
[ $# -ge 1 ] && [ -x "$1" ] || { echo "usage: bench/measure.sh PROGRAM [RUNS]" >&2; exit 2; }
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

# Microseconds since a time taken from $EPOCHREALTIME.
since() {
    local b=$EPOCHREALTIME
    echo $(( 10#${b/./} - 10#${1/./} ))
}

# Digits in groups of three.
group() { echo "$1" | sed -e :a -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/;ta'; }

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

page=$(instr "$d/page.in")
all=$(instr "$d/all.in")

# Alternate the two pipelines so that a change of load hits both alike.
: > "$d/us.prog"
: > "$d/us.cat"
for ((r = 0; r < runs; r++)); do
    a=$EPOCHREALTIME
    "$prog" < "$d/all.in" | cat > /dev/null
    since "$a" >> "$d/us.prog"
    a=$EPOCHREALTIME
    cat "$d/all.out" | cat > /dev/null
    since "$a" >> "$d/us.cat"
done
up=$(median < "$d/us.prog")
uc=$(median < "$d/us.cat")

# A one-item pass, nearly all start-up, against a process that does nothing.
: > "$d/us.one"
: > "$d/us.true"
for ((r = 0; r < runs; r++)); do
    a=$EPOCHREALTIME
    "$prog" < "$d/one.in" > /dev/null
    since "$a" >> "$d/us.one"
    a=$EPOCHREALTIME
    /bin/true < "$d/one.in" > /dev/null
    since "$a" >> "$d/us.true"
done
uo=$(median < "$d/us.one")
ut=$(median < "$d/us.true")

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
