#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The item file on the command line: --list-items, then --items with a
# table of files, each with the output it must give or the refusal it
# must get (status 2, one line on standard error, nothing on standard
# output, nothing asked), and the files that are no table at all.
# usage: items.sh PROGRAM [RUNNER...]   (status 77: skipped)
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
prog=$1
shift
case $prog in /*) ;; *) prog=$PWD/$prog ;; esac
# The files are named relative to the scratch folder, as messages name them.
cd "$tmp" || exit 1

if nogbk "$prog" "$@"; then
    echo "skip: this system's iconv converts no GBK, and the files here are UTF-8 too"
    exit 77
fi

# kv ARGS...: the program under the runner; Windows' CR LF made LF.
kv() {
    "${runner[@]}" "$prog" "$@"
}
runner=("$@")
run="${runner[*]:+${runner[*]} }'$prog'"  # the same, for a row's command
crlf() { sed -i 's/\r$//' "$@"; }

# ===== --list-items =====

# The compiled-in table, as --list-items must print it, rules and all.
cat > list.want << 'EOF'
# 装备	ad	adsp	crit	adbk1
无尽	80	0	25	0	暴伤=225
破败	40	25	0	0
魔切	75	0	0	0
三项	25	40	0	0
羊刀	25	50	0	0	穿透=15	真伤=8
穿一	45	0	0	0	穿透=35
穿二	45	0	0	0	穿透=25
黑切	40	0	0	0	叠穿=16
幕刃	60	0	0	21
幽梦	55	0	0	18
夜刃	55	0	0	10
暗影	50	0	0	12
夺萃	70	0	25	0
岚切	50	15	25	0
饮血	80	0	0	0
幻影	0	30	25	0
电刀	0	40	25	0
飓风	0	40	25	0
火炮	0	30	25	0
鞋子	0	35	0	0
EOF
kv -e UTF-8 --list-items < /dev/null > list.utf8 2> err || fail "--list-items: status $?"
crlf list.utf8
cmp -s list.want list.utf8 || fail "-e UTF-8 --list-items: not the compiled-in table: $(diff list.want list.utf8 | head -5)"
[ -s err ] && fail "--list-items: stderr $(cat err)"
# To a file without -e: GBK.
kv --list-items < /dev/null > list.gbk || fail "--list-items to a file: status $?"
crlf list.gbk
iconv -f GBK -t UTF-8 list.gbk | cmp -s list.want - || fail "--list-items to a file: not the table in GBK"
echo "ok   --list-items"

# ===== tables that are taken =====
# Each file's output is compared with another's, or with the run without a
# file: the same questions each time, every size, the whole list, a page
# and a filter.
printf '0 0 1 . /\n0 0 2 /\n0 0 3 \xce\xde\xbe\xa1 /\n0 0 5 . /\n150 0.9 0.7 60 70 40 30 4 /\n' > in
kv < in > plain.out || fail "no file: status $?"

# ranked FILE: the output with FILE (UTF-8, by -e UTF-8 where u is given).
ranked() {
    kv --items "$1" < in > "$1.out" 2> err || fail "$1: status $?"
    [ -s err ] && fail "$1: stderr $(cat err)"
}

# The table read back: the compiled-in one, so the same output as none,
# whichever encoding it was listed in. An empty file changes nothing too.
: > empty.txt
for f in list.gbk list.utf8 empty.txt; do
    ranked $f
    cmp -s plain.out $f.out || fail "$f: output differs from the run without a file"
done
echo "ok   the listing and an empty file read back as no file"

# One item changed. 幕刃 60 12.5 0 30, alone, with the start-up values
# (ad0 100, apsd0 0.8, apsd1 0.625, armour 100):
#   ad 60 + 100 = 160; attack speed 0.625 * 12.5 = 7.8125 / 100 + 0.8
#   = 0.878125 (prints 0.878); no critical chance;
#   armour 100 - 30 = 70, so ar = 100 / 170 = 0.588235;
#   da = 0.878125 * 160 * 0.588235 = 82.647 (82.65);
#   a normal hit 160 * 0.588235 = 94.1, a critical one twice that, 188.2.
printf '# \xb8\xc4\n\xc4\xbb\xc8\xd0 60 12.5 0 30\n' > one.gbk  # 改, 幕刃
iconv -f GBK -t UTF-8 one.gbk > one.utf8
printf '\xef\xbb\xbf' > one.bom
sed 's/$/\r/' one.utf8 >> one.bom  # a byte-order mark and CR LF
for f in one.gbk one.utf8 one.bom; do ranked $f; done
row=$(printf '\xc4\xbb\xc8\xd0\t160\t0.878\t 0\t 30\t 0\t82.65\t 94.1\t188.2\t 0\t 0\tNO')
grep -qaF "$row" one.gbk.out || fail "one.gbk: no row $(printf %s "$row" | iconv -f GBK -t UTF-8)"
cmp -s plain.out one.gbk.out && fail "one.gbk: the same output as the compiled-in table"
cmp -s one.gbk.out one.utf8.out || fail "one.utf8: output differs from its GBK twin's"
cmp -s one.gbk.out one.bom.out || fail "one.bom: output differs from its GBK twin's"
kv --items one.utf8 --list-items < /dev/null > one.list || fail "--items with --list-items: status $?"
crlf one.list
grep -qxaF "$(printf '\xc4\xbb\xc8\xd0\t60\t12.5\t0\t30')" one.list || fail "--list-items after --items: no changed row"
echo "ok   one item changed, in GBK and UTF-8, with a mark and CR LF, and listed"

# A whole table changed, in slot order and reversed with comments between:
# the order of the lines changes nothing.
awk -F '\t' 'NR > 1 { print $1 "\t" $2 + 7 "\t" $3 + 2.25 "\t" ($4 + 5) % 101 "\t" $5 + 1 "\t" $6 "\t" $7 }' list.want > whole.txt
{ echo '# reversed'; tac whole.txt | sed 's/$/ # x/'; } > reversed.txt
ranked whole.txt
ranked reversed.txt
cmp -s plain.out whole.txt.out && fail "whole.txt: the same output as the compiled-in table"
cmp -s whole.txt.out reversed.txt.out || fail "reversed.txt: output differs from the table in slot order"
echo "ok   a whole table, in either order"

# ===== items added and removed, rules changed =====
# Each file, the build size, and the row of one build that the listing
# must hold, worked out with the start-up values (ad0 100, apsd0 0.8,
# apsd1 0.625, armour 100, 破败 55, 魔切 50, 三项 45):
#   added: 神剑 50 20 10 5 alone: ad 150; speed 0.625 * 20 / 100 + 0.8 =
#     0.925; armour 100 - 5 = 95, ar = 100 / 195 = 0.51282; crit factor
#     1.10; da = 0.925 * 150 * 1.1 * 0.51282 = 78.27; a hit 150 * 0.51282
#     = 76.9, a critical one twice that, 153.8.
#   removed: 无尽 - : 破败 leads the builds of one (its figures as
#     without a file), 19 of them, and builds of two are 171.
#   穿透=40 on 鞋子: 鞋子 alone: speed 0.625 * 35 / 100 + 0.8 = 1.01875
#     (1.019); armour (1 - 0.40) * 100 = 60, ar = 0.625; da = 1.01875 * 100
#     * 0.625 = 63.67; hits 62.5 and 125.0; 穿透 40.
#   穿透=0 on 羊刀: its 15 gone: ar 0.5, 真伤 8 kept: da = 1.1125 * (125 *
#     0.5 + 8) = 78.43; hits 62.5 + 8 = 70.5 and 125 + 8 = 133.0.
#   叠穿=30 on 黑切, with 羊刀's 穿透 15: (15 + 30) - 15 * 30 * 0.01 = 40.5,
#     truncated to 40 (16 gives 28 today); ad 165, ar 0.625, 真伤 8: da =
#     1.1125 * (165 * 0.625 + 8) = 123.63; hits 103.125 + 8 = 111.1 and
#     206.25 + 8 = 214.25 (214.2, the float rounded to even).
#   特效=20 on 饮血: ad 180, ar 0.5: da = 0.8 * (90 + 20 * 0.5) = 80.00;
#     hits 100.0 and 190.0; 特效 20.
#   真伤=30 on 饮血: da = 0.8 * (90 + 30) = 96.00; hits 120.0 and 210.0.
#   暴伤=250 on 夺萃: ad 170; crit 25 * (250 - 100) / 100 = 37.5; da = 0.8
#     * 170 * 1.375 * 0.5 = 93.50; hits 85.0 and 170 * 2.5 * 0.5 = 212.5.
#   暴伤=200 on 无尽: its rule gone: crit 25, factor 1.25: da = 0.8 * 180 *
#     1.25 * 0.5 = 90.00; a critical hit twice the attack, 180.0.
#   价格=3400 on 饮血: the ranking as without a file (below).
#   file                          | size | row (UTF-8; tabs as \t)
rows='
神剑 50 20 10 5                 | 1 | 神剑\t150\t0.925\t 10\t 5\t 0\t78.27\t 76.9\t153.8\t 0\t 0\tNO：8
无尽 -                          | 1 | 破败\t140\t0.956\t 0\t 0\t 0\t93.23\t 97.5\t167.5\t 55\t 0\tNO：1
鞋子 0 35 0 0 穿透=40           | 1 | 鞋子\t100\t1.019\t 0\t 0\t 40\t63.67\t 62.5\t125.0\t 0\t 0\tNO：17
羊刀 25 50 0 0 穿透=0           | 1 | 羊刀\t125\t1.112\t 0\t 0\t 0\t78.43\t 70.5\t133.0\t 0\t 8\tNO：7
黑切 40 0 0 0 叠穿=30           | 2 | 羊刀黑切\t165\t1.112\t 0\t 0\t 40\t123.63\t 111.1\t214.2\t 0\t 8\tNO：84
饮血 80 0 0 0 特效=20           | 1 | 饮血\t180\t0.800\t 0\t 0\t 0\t80.00\t 100.0\t190.0\t 20\t 0\tNO：8
饮血 80 0 0 0 真伤=30           | 1 | 饮血\t180\t0.800\t 0\t 0\t 0\t96.00\t 120.0\t210.0\t 0\t 30\tNO：1
夺萃 70 0 25 0 暴伤=250         | 1 | 夺萃\t170\t0.800\t 25\t 0\t 0\t93.50\t 85.0\t212.5\t 0\t 0\tNO：2
无尽 80 0 25 0 暴伤=200         | 1 | 无尽\t180\t0.800\t 25\t 0\t 0\t90.00\t 90.0\t180.0\t 0\t 0\tNO：3
'
q=0
while IFS='|' read -r file size want; do
    file=${file%"${file##*[![:space:]]}"} size=${size//[[:space:]]/} want=${want# }
    [ -n "$file" ] || continue
    q=$((q + 1))
    echo "$file" > rule$q.txt
    printf '0 0 %s /\n' "$size" | kv -e UTF-8 --items rule$q.txt > rule$q.out 2> err || fail "$file: status $?"
    [ -s err ] && fail "$file: stderr $(cat err)"
    crlf rule$q.out
    # shellcheck disable=SC2059  # the row is a format
    grep -qaxF "$(printf "$want")" rule$q.out || fail "$file: no row $want"
done <<< "$rows"
# The item removed takes part in no build: 19 of one, 171 of two, each
# listed on the first page or in the whole list; a filter finds nothing.
echo '无尽 -' > gone.txt
for size in 1 2; do
    printf '0 0 %s /\n' $size | kv --items gone.txt > gone.out
    n=$(grep -ac 'NO' gone.out)
    want=$((size == 1 ? 19 + 19 : 20 + 171))
    [ "$n" = "$want" ] || fail "无尽 -: $n rows for builds of $size, want $want"
done
printf '0 0 2 \xce\xde\xbe\xa1\n' | kv --items gone.txt | grep -qa '\-\-\-\-\-\-' || fail "无尽 -: a filter by it found something"
# A price changes no figure.
echo '饮血 80 0 0 0 价格=3400' > price.txt
ranked price.txt
cmp -s plain.out price.txt.out || fail "价格=3400: the ranking changed"
# A patch: an item added, one removed, a rule changed; listed, then read
# back as the same table.
printf '黑切 -\n神剑 50 20 10 5 价格=3400 真伤=2\n羊刀 25 50 0 0 穿透=0\n' > patch.txt
kv -e UTF-8 --items patch.txt --list-items < /dev/null > patch.list || fail "patch.txt --list-items: status $?"
crlf patch.list
for l in '黑切\t-' '神剑\t50\t20\t10\t5\t真伤=2\t价格=3400' '羊刀\t25\t50\t0\t0\t穿透=0\t真伤=8'; do
    # shellcheck disable=SC2059
    grep -qaxF "$(printf "$l")" patch.list || fail "patch.txt --list-items: no line $l"
done
ranked patch.txt
ranked patch.list
cmp -s patch.txt.out patch.list.out || fail "patch.list: ranks otherwise than the patch it lists"
echo "ok   items added and removed, each rule changed, a patch listed and read back"

# ===== tables that are refused =====
# Refused before anything is asked: status 2, standard output empty.
# refused NAME ERR COMMAND: a row whose command writes to NAME.out.
refused() {
    row "$1" 2 "$2" "$3 > $1.out" && [ -s "$1.out" ] && fail "$1: output $(head -c 100 "$1.out")"
}
#   file       | content (printf format, UTF-8 unless the name ends .gbk) | message after "kelvora: "
rows='
badname    | 无尽 80 0 25 0\n无限a 1 2 3 4\n           | badname.txt:2: not an item name: an item is named by 1 to 4 Chinese characters
badname.gbk| \n\n\xce\xde\xa1\xa3 1 2 3 4\n           | badname.gbk:3: not an item name: an item is named by 1 to 4 Chinese characters
longer     | # 改\n无尽羊刀无尽 1 2 3 4\n              | longer.txt:2: not an item name: an item is named by 1 to 4 Chinese characters
newtwice   | 神剑 1 2 3 4\n神剑 1 2 3 4\n             | newtwice.txt:2: item given twice (first on line 1)
key        | 无尽 80 0 25 0 穿甲=3\n                 | key.txt:1: unknown key
keyrange   | 黑切 40 0 0 0 叠穿=101\n                | keyrange.txt:1: stacking penetration out of range (0 to 100)
critrange  | 无尽 80 0 25 0 暴伤=199\n               | critrange.txt:1: critical damage out of range (200 to 1000)
answer     | 破败 40 25 0 0 特效=0\n                 | answer.txt:1: on-hit damage of this item is the answer to its question
notthere   | 神剑 -\n                                | notthere.txt:1: no such item to remove
nan        | 无尽 80 x 25 0\n                         | nan.txt:1: adsp is not a number
decimal    | \n无尽 80.5 0 25 0\n                     | decimal.txt:2: ad is not an integer
few        | 无尽 80 0 25\n                           | few.txt:1: too few values: 3 where an item has 4
many       | 无尽 80 0 25 0 0\n                       | many.txt:1: too many values: 5 where an item has 4
twice      | 破败 40 25 0 0\r\n\r\n破败 40 25 0 0\r\n | twice.txt:3: item given twice (first on line 1)
range      | 无尽 80 0 125 0\n                        | range.txt:1: crit out of range (0 to 100)
negative   | 无尽 -5 0 25 0\n                         | negative.txt:1: ad out of range (0 to 100000)
neither    | 无尽 80 0 25 0\n# \xff\n                 | neither.txt:2: bytes neither UTF-8 nor GBK
binary     | \x7fELF\x02\x01\x01\0\0\0               | binary.txt: a binary file, not a table of items
'
while IFS='|' read -r name content msg; do
    name=${name//[[:space:]]/} content=${content%"${content##*[![:space:]]}"} content=${content# } msg=${msg# }
    [ -n "$name" ] || continue
    case $name in *.gbk) f=$name ;; *) f=$name.txt ;; esac
    # shellcheck disable=SC2059  # the content is a format
    printf "$content" > "$f"
    refused "$name" "kelvora: $msg" "$run --items $f < in"
done <<< "$rows"

# A 33rd item: twelve added make 32.
for c in 甲 乙 丙 丁 戊 己 庚 辛 壬 癸 子 丑 寅; do echo "${c}剑 1 2 3 4"; done > 33rd.txt
refused 33rd "kelvora: 33rd.txt:13: more than 32 items" "$run --items 33rd.txt < in"

# A line too long, after two good ones.
{ echo '# ok'; echo; printf '# %01100d\n' 0; } > long.txt
refused long "kelvora: long.txt:3: line longer than 1024 bytes" "$run --items long.txt < in"

# Files that are no table: missing, a directory, a FIFO nobody writes to
# (refused at once, not waited on), a file over the bound.
mkdir dir
refused missing "kelvora: nosuch.txt: No such file or directory" "$run --items nosuch.txt < in"
refused directory "kelvora: dir: Is a directory" "$run --items dir < in"
if mkfifo fifo 2> /dev/null; then
    refused fifo "kelvora: fifo: not a regular file" "timeout 10 $run --items fifo < in"
fi
refused device "kelvora: /dev/zero: not a regular file" "timeout 10 $run --items /dev/zero < in"
for _ in $(seq 2100); do echo '# a comment of some thirty bytes'; done > big.txt
refused large "kelvora: big.txt: larger than 65536 bytes" "$run --items big.txt < in"
if [ "$(id -u)" != 0 ]; then
    cp one.utf8 locked.txt
    chmod 000 locked.txt
    refused unreadable "kelvora: locked.txt: Permission denied" "$run --items locked.txt < in"
fi

# A 50 MB binary file is refused within a fraction of a second.
head -c 52428800 /dev/urandom > huge.bin
start=$(date +%s%N)
refused huge "kelvora: huge.bin: larger than 65536 bytes" "$run --items huge.bin < in"
ms=$((($(date +%s%N) - start) / 1000000))
[ "$ms" -lt 500 ] || fail "huge.bin: refused after $ms ms"
rm -f huge.bin

finish "item files ok"
