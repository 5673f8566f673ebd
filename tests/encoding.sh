#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Standard input and output in a named encoding. Every recorded dialogue,
# fed in UTF-8 to the program run with -e UTF-8, must print the UTF-8 form
# of its expected output; with -e GB18030 the GBK bytes pass unchanged.
# Then the bytes such an encoding lacks or can't read.
# usage: encoding.sh PROGRAM TRANSCRIPTS [RUNNER...]   (status 77: skipped)
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
prog=$1 tr=$2
shift 2

# A system without GBK converters can't be asked for this.
if nogbk "$prog" "$@"; then
    echo "skip: this system's iconv converts no GBK"
    exit 77
fi

for in in "$tr"/*.in; do
    case=${in%.in} name=$(basename "${in%.in}")
    # The expected GBK output: recorded, or for a long one checked against
    # its checksum first.
    if [ -f "$case.out" ]; then
        cp "$case.out" "$tmp/want"
    else
        "$@" "$prog" < "$in" > "$tmp/want"
        [ "$(sha256sum < "$tmp/want" | cut -d' ' -f1)" = "$(cut -d' ' -f1 "$case.sha256")" ] ||
            { fail "$name: plain run differs from its checksum"; continue; }
    fi

    "$@" "$prog" -e GB18030 < "$in" > "$tmp/got" || fail "$name GB18030: exit status $?"
    cmp -s "$tmp/want" "$tmp/got" || fail "$name GB18030: output differs"

    if ! iconv -f GBK -t UTF-8 < "$in" > "$tmp/in8" 2> /dev/null; then
        echo "skip $name UTF-8: its input is no GBK text, so it has no UTF-8 form"
        continue
    fi
    iconv -f GBK -t UTF-8 < "$tmp/want" > "$tmp/want8" || { fail "$name: expected output is no GBK text"; continue; }
    "$@" "$prog" -e UTF-8 < "$tmp/in8" > "$tmp/got" || fail "$name UTF-8: exit status $?"
    cmp -s "$tmp/want8" "$tmp/got" || fail "$name UTF-8: output differs"
done

# What UTF-8 input can't say in GBK, or says wrongly, reads as '?', and
# the space, tab or line end after it still separates the answers: 0
# keeps the base values, ? is no number (asked again), 0 keeps the on-hit
# values, 2 is the size.
#   input (printf format)      | a line the output must hold (UTF-8)
rows='
0 \xe6 0 2\n                   | 无尽羊刀	205	1.112
0\t\xe9\xa5\t0\t2\n            | 无尽羊刀	205	1.112
0 \xf0\x9f\x98\x80 0 2 /\n     | 三项岚切	175	1.144
'
while IFS='|' read -r input line; do
    input=${input%"${input##*[! ]}"}
    [ -n "$input" ] || continue
    line=${line# }
    # shellcheck disable=SC2059
    printf "$input" | "$@" "$prog" -e UTF-8 > "$tmp/got" || fail "input '$input': exit status $?"
    tr -d '\r' < "$tmp/got" | grep -qF -- "$line" || fail "input '$input': no line with '$line'"
done <<< "$rows"

finish "encodings ok"
