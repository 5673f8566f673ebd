#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cost of a table of 32 items, the most a table holds: instructions
# (callgrind, start-up included) of a five-item pass to its first page with
# today's 20 items (15,504 builds) and with twelve items added, each with
# rules (201,376 builds), and their ratio; the wall time of each alike.
# usage: bench/table32.sh PROGRAM [RUNS]     (needs valgrind)
set -euo pipefail

# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
needs table32.sh "bench/table32.sh PROGRAM [RUNS]" "${1:-}" valgrind
prog=$(realpath "$1")
runs=${2:-21}
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT

# Twelve items added, with rules of every key but the price, which no
# figure reads; 32 in all (GBK: 甲剑 乙剑 ... 子剑 丑剑).
i=0
for c in '\xbc\xd7' '\xd2\xd2' '\xb1\xfb' '\xb6\xa1' '\xce\xec' '\xbc\xba' \
    '\xb8\xfd' '\xd0\xc1' '\xc8\xc9' '\xb9\xef' '\xd7\xd3' '\xb3\xf3'; do
    i=$((i + 1))
    rules=$(printf '\xb4\xa9\xcd\xb8=%d \xd5\xe6\xc9\xcb=%d' $((i * 3)) $((i % 4)))  # 穿透 真伤
    [ $((i % 3)) = 0 ] && rules+=$(printf ' \xb5\xfe\xb4\xa9=%d' $((i + 5)))      # 叠穿
    [ $((i % 4)) = 0 ] && rules+=$(printf ' \xb1\xa9\xc9\xcb=%d' $((200 + i * 5))) # 暴伤
    [ $((i % 5)) = 0 ] && rules+=$(printf ' \xcc\xd8\xd0\xa7=%d' $((i * 4)))      # 特效
    # shellcheck disable=SC2059  # the name is a format: its bytes
    printf "$c\\xbd\\xa3 %d %d %d %d %s\\n" $((20 + i * 5)) $((i * 3 % 40)) $((i % 3 * 10)) $((i % 5 * 4)) "$rules"
done > "$d/items32.txt"
printf '0 0 5\n' > "$d/page.in"

instr() {
    valgrind --tool=callgrind --callgrind-out-file="$d/cg" "$prog" "$@" < "$d/page.in" > /dev/null 2> "$d/cg.err"
    sed -n 's/^totals: *//p' "$d/cg"
}
group() { echo "$1" | sed -e :a -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/;ta'; }

today=$(instr)
big=$(instr --items "$d/items32.txt")
today_pass() { "$prog" < "$d/page.in" > /dev/null; }
big_pass() { "$prog" --items "$d/items32.txt" < "$d/page.in" > /dev/null; }
read -r ut ub <<< "$(race "$runs" today_pass big_pass)"

echo "| five-item pass to the first page | builds | instructions | wall time (median of $runs) |"
echo "|---|---|---|---|"
printf '| today'"'"'s 20 items | 15,504 | %s | %.1f ms |\n' "$(group "$today")" "$(awk -v a="$ut" 'BEGIN {print a / 1000}')"
printf '| 32 items | 201,376 | %s | %.1f ms |\n' "$(group "$big")" "$(awk -v a="$ub" 'BEGIN {print a / 1000}')"
printf '| ratio (at most 17) | 12.99 | %.2f | %.2f |\n' "$(awk -v a="$big" -v b="$today" 'BEGIN {print a / b}')" \
    "$(awk -v a="$ub" -v b="$ut" 'BEGIN {print a / b}')"
