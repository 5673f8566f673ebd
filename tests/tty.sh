#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drive the program in a real terminal (tmux) as a person would: Chinese
# must read as Chinese whatever the locale says, typed Chinese must filter,
# "cls" must clear where the terminal can, the key wait must take one key
# and give the terminal back whatever happens to the program. The line
# editor's own behaviour is edit.sh's. Every row runs; the test fails at
# the end if any did.
# usage: tty.sh PROGRAM NONBLOCK
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
ttytest "$1"
nb=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

keywait='请按任意键继续'

# At the key wait, after the one-item ranking, in a new terminal. $1 and
# $2: the question and the key wait as patterns, when not in UTF-8.
atkeywait() {
    run "$prog"
    waitfor "${1:-$question}\$"
    tm send-keys -t kv '0 0 1 /' Enter
    waitfor "${2:-$keywait}"
}

# ===== the dialogue in a UTF-8 locale =====

# Readable Chinese, filtering, clearing; one key ends the wait and is not
# taken as an answer: 9 would make it 90.
dialogue() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    run "$prog"
    opening "$keywait"
    tm send-keys -t kv '9'
    waitfor "$question\$"
    [ "$(top)" = "Tavrin论坛：Morvu 小程序《Kelvora》" ] || stop "the screen was not cleared after the key"
    tm send-keys -t kv '0 0 1' Enter
    waitfor '输入组合数\(1-5\)：基础攻击力：100 '
}

# Typed ahead at the wait: the first key ends it, the rest answers the
# next questions.
typeahead() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    atkeywait
    tm send-keys -t kv 'x0 0 3' Enter
    waitfor '^组合 {8}'
}

# keybytes ENV BYTES THEN: BYTES (hex) typed at the wait are one key, or
# a key and what follows it; then THEN still answers the next question
# whole, none of it taken into the key: the one-item ranking again. (Only ASCII reads as itself on the
# screen of a GBK terminal: the patterns keep to it there.)
keybytes() {
    local answered='输入组合数\(1-5\)：基础攻击力：100 ' first='^无尽 +180 .*NO：1$'
    session "bash --norc --noprofile" "$1" TERM=xterm
    case $1 in
    *GBK)
        atkeywait '\(0.*\).*' '\. \. \. ?$'
        answered='\(1-5\).*100 ' first=' 180 +0\.800 +25 .*NO.?1$'
        ;;
    *) atkeywait ;;
    esac
    # All at once, as a fast typist or a paste sends them: the wait for
    # the rest of a key must not be what tells them apart.
    # shellcheck disable=SC2046,SC2086
    tm send-keys -t kv -H $2 $(printf '%s\r' "$3" | od -An -tx1)
    waitfor "$answered"
    waitfor "$first"
}

# Ctrl-D at a question ends with status 0, the shell prompt on a line of
# its own; so does the end of a file when only the output is a terminal.
endofinput() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    run "$prog; echo \"ctrl-d exit=\$?\""
    waitfor "$question\$"
    tm send-keys -t kv C-d
    waitfor '^ctrl-d exit=0$'
    run "$prog < /dev/null; echo \"null exit=\$?\""
    waitfor '^null exit=0$'
}

# Standard input in non-blocking mode: wait for what is typed.
asleep() { [ "$(cut -d' ' -f3 "/proc/$1/stat")" = S ]; }
nonblocking() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    run "$nb 0 $prog; echo \"nonblock exit=\$?\""
    waitfor "$question\$"
    # typed once the program waits for it (asleep; a read that does not
    # wait would spin)
    local pid
    pid=$(progpid) || stop "no program"
    until_ok asleep "$pid" || stop "the program does not wait for input"
    tm send-keys -t kv '0 0 1' Enter
    waitfor '^无尽 +180 .*NO：1$'
    tm send-keys -t kv C-d
    waitfor '^nonblock exit=0$'
}

ttyrow "dialogue and key wait" dialogue
ttyrow "typed ahead at the key wait" typeahead
#      name                                    run       locale          bytes typed  then
ttyrow "key wait: a byte that starts nothing"  keybytes  LANG=C.UTF-8    f8           '0 0 1'
ttyrow "key wait: UTF-8 cut short by a space"  keybytes  LANG=C.UTF-8    e6           ' 0 0 1'
ttyrow "key wait: the same, LANG=C"            keybytes  LANG=C          e6           ' 0 0 1'
ttyrow "key wait: a whole Chinese character"   keybytes  LANG=C.UTF-8    "e6 97 a0"   '0 0 1'
ttyrow "key wait: GBK lead byte, then digits"  keybytes  LANG=zh_CN.GBK  81           '0 0 1'
ttyrow "key wait: a whole GBK character"       keybytes  LANG=zh_CN.GBK  "b0 a1"      '0 0 1'
ttyrow "end of input" endofinput
ttyrow "non-blocking standard input" nonblocking

# ===== locales =====

# A UTF-8 locale that isn't installed, or none at all, or C: a terminal of
# today speaks UTF-8 either way.
locale() {
    session "bash --norc --noprofile" "$1" TERM=xterm
    run "$prog"
    waitfor "$banner"
    tm send-keys -t kv '0 0 2 无尽' Enter
    waitfor '^筛选:无尽$'
    tm send-keys -t kv C-d
    waitfor '^\$ ?$'
}

# A broken character typed on a terminal that erases by bytes: Backspace
# over 饮 leaves two of its three bytes. They become '?', and the space and
# digits after them still count: 0 keeps the on-hit values, 2 is the size.
# (A dumb terminal, so that the terminal's own line input is used.)
erasebytes() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=dumb
    tm send-keys -t kv 'stty -iutf8' Enter
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv '0 饮' BSpace ' 0 2' Enter
    waitfor "$ranking"
    tm send-keys -t kv C-d
    waitfor '^\$ ?$'
}

for env in LANG=en_US.UTF-8 LANG=C LANG=POSIX LC_ALL=C LC_CTYPE=C "LANG= LC_ALL="; do
    ttyrow "locale $env" locale "$env"
done
ttyrow "a character cut by the terminal's erase" erasebytes

# ===== signals at the key wait =====
# Whatever ends the program gives the terminal back, bracketed paste off;
# a stop gives it back, and after fg one key still ends the wait.

# waitsignal HOW WHAT STATUS: at the wait, the key or signal WHAT (see
# wayout); after fg one key still ends the wait.
waitsignal() { wayout "$@" atkeywait "^$keywait" keyagain; }
keyagain() {
    tm send-keys -t kv 'q'
    waitfor "$question\$"
}

#      name                           run         how   what  status
ttyrow "key wait: Ctrl-C"             waitsignal  key   C-c   130
ttyrow "key wait: Ctrl-\\"            waitsignal  key   "C-\\" 131
ttyrow "key wait: SIGUSR1"            waitsignal  kill  USR1  138
ttyrow "key wait: SIGHUP"             waitsignal  kill  HUP   129
ttyrow "key wait: Ctrl-Z"             waitsignal  key   C-z   148
ttyrow "key wait: SIGTTIN"            waitsignal  kill  TTIN  149
ttyrow "key wait: SIGTTOU"            waitsignal  kill  TTOU  150

# ===== a dumb terminal =====

# No escape sequences: the filter's list follows on the screen uncleared.
dumb() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=dumb
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv '0 0 2 无尽' Enter
    waitfor '筛选:无尽$'
    waitfor '无尽鞋子 .*NO：93$'
    tm capture-pane -p -t kv | grep -q -E "$banner" || stop "the screen was cleared on a dumb terminal"
}
ttyrow "dumb terminal" dumb

finish "terminal dialogue ok"
