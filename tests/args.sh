#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line, one case per row: the arguments, where standard output
# goes, the exit status, the stream that must hold the message and a line
# it must contain. The program is started under another name, since its
# messages name it kelvora whatever it was called.
#   out       the answer on standard output, nothing on standard error, ASCII
#   err       the message on standard error, nothing on standard output, ASCII
#   msg       the same, without the line that points to --help
#   dialogue  the dialogue ran: its first line on standard output
# usage: args.sh PROGRAM VERSION [RUNNER...]
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
prog=$1 version=$2
shift 2
name=$(basename "$prog")
renamed=$tmp/renamed${name#kelvora}  # keeps .exe
ln -s "$(cd "$(dirname "$prog")" && pwd)/$name" "$renamed"
try="Try 'kelvora --help' for more information."

# arguments        | stdout | status | stream   | line
cases="
-h                 | pipe   | 0 | out      | Usage: kelvora [OPTION]...
--help             | pipe   | 0 | out      | Pipes and files carry GBK unless --encoding says otherwise;
-V                 | pipe   | 0 | out      | kelvora $version
--version          | pipe   | 0 | out      | kelvora $version
--foo              | pipe   | 2 | err      | kelvora: unrecognized option '--foo'
-x                 | pipe   | 2 | err      | kelvora: unrecognized option '-x'
--help=yes         | pipe   | 2 | err      | kelvora: option '--help' doesn't allow an argument
stray              | pipe   | 2 | err      | kelvora: extra operand 'stray'
-e GBK stray       | pipe   | 2 | err      | kelvora: extra operand 'stray'
-e                 | pipe   | 2 | err      | kelvora: option '-e' requires an argument
--encoding         | pipe   | 2 | err      | kelvora: option '--encoding' requires an argument
-e GBK             | pipe   | 0 | dialogue | Morvu
--encoding=GBK     | pipe   | 0 | dialogue | Morvu
--encoding GBK     | pipe   | 0 | dialogue | Morvu
-e NOSUCH          | pipe   | 2 | msg      | kelvora: unknown encoding 'NOSUCH'
--encoding=        | pipe   | 2 | msg      | kelvora: unknown encoding ''
--help             | pipe   | 0 | out      |       --items=FILE     rank with the items in FILE: one item a line, its
--items            | pipe   | 2 | err      | kelvora: option '--items' requires an argument
--list-items=yes   | pipe   | 2 | err      | kelvora: option '--list-items' doesn't allow an argument
--list-items stray | pipe   | 2 | err      | kelvora: extra operand 'stray'
--list-items       | full   | 1 | err      | kelvora: write error: 
--help             | full   | 1 | err      | kelvora: write error: No space left on device
--version          | closed | 1 | err      | kelvora: write error: Bad file descriptor
"
# The same, for encodings the system converts GBK to and from.
iconv_cases="
-e UTF-16          | pipe   | 2 | msg      | kelvora: encoding 'UTF-16' is not supported
-e UTF-32LE        | pipe   | 2 | msg      | kelvora: encoding 'UTF-32LE' is not supported
-e ISO-2022-CN     | pipe   | 2 | msg      | kelvora: encoding 'ISO-2022-CN' is not supported
-e UTF-8           | pipe   | 0 | dialogue | Tavrin论坛：Morvu 小程序《Kelvora》
-e ISO-8859-1      | pipe   | 0 | dialogue | Tavrin???Morvu ????Kelvora?
"
# A system without GBK converters knows none of them.
if nogbk "$prog" "$@"; then
    echo "skip the encoding rows: this system's iconv converts no GBK"
else
    cases=$cases$iconv_cases
fi

# A failure of the case at hand.
miss() { fail "kelvora $argv ($to): $*"; }

# True when the file holds only printable ASCII, tabs and line ends.
ascii() { ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$1"; }

while IFS='|' read -r argv to status stream line; do
    read -r -a words <<< "$argv"
    [ ${#words[@]} -gt 0 ] || continue
    argv=${words[*]} to=${to//[[:space:]]/} status=${status//[[:space:]]/} stream=${stream//[[:space:]]/}
    line=${line# }
    : > "$tmp/out"
    case $to in
    pipe) "$@" "$renamed" "${words[@]}" < /dev/null > "$tmp/out" 2> "$tmp/err" ;;
    full) "$@" "$renamed" "${words[@]}" < /dev/null > /dev/full 2> "$tmp/err" ;;
    closed) "$@" "$renamed" "${words[@]}" < /dev/null >&- 2> "$tmp/err" ;;
    esac
    got=$?
    # Windows ends text lines with CR LF.
    sed -i 's/\r$//' "$tmp/out" "$tmp/err"
    [ "$got" = "$status" ] || miss "exit status $got, expected $status"
    case $stream in
    out | dialogue) has=$tmp/out empty=$tmp/err ;;
    err | msg) has=$tmp/err empty=$tmp/out ;;
    esac
    grep -qaF -- "$line" "$has" || miss "no line with: $line"
    [ -s "$empty" ] && miss "unexpected $(basename "$empty"): $(head -3 "$empty")"
    [ "$stream" = dialogue ] || ascii "$has" || miss "not plain ASCII"
    if [ "$stream" = err ] && [ "$status" = 2 ]; then
        grep -qxF -- "$try" "$tmp/err" || miss "no line: $try"
    fi
done <<< "$cases"

finish "command line ok"
