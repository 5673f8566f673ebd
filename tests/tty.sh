#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drive the program in a real terminal (tmux) as a person would: Chinese
# must read as Chinese whatever the locale says, typed Chinese must filter,
# "cls" must clear where the terminal can, the key wait must take one key
# and give the terminal back whatever happens to the program.
# usage: tty.sh PROGRAM NONBLOCK [edit]
#   edit: the program was built with the line editor; test it too.
set -u
prog=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
nb=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
edit=${3:-}
sock=kvtty$$
patience=50
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
trap 'tm kill-server 2>/dev/null; rm -rf "$tmp"' EXIT

# A new terminal running SHELL with the environment given, the rest of
# the environment empty.
session() {
    local shell=$1
    shift
    tm kill-session -t kv 2>/dev/null
    tm -f /dev/null new-session -d -s kv -x 200 -y 60 "env -i PATH=$PATH $* $shell" || exit 1
    # The server stays when the session is killed for the next one: a new
    # session must not reach a server on its way out.
    tm set-option -g exit-empty off
    tm send-keys -t kv "PS1='$ '" Enter
}
# The terminal's settings now, as the shell in the pane sees them.
settings() {
    rm -f "$tmp/stty"
    tm send-keys -t kv "stty -g > $tmp/stty" Enter
    for _ in $(seq 100); do [ -s "$tmp/stty" ] && break; sleep 0.05; done
    cat "$tmp/stty"
}

# ===== the dialogue in a UTF-8 locale =====
session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
before=$(settings)
run "$prog"
opening '请按任意键继续'

# One key ends the wait and is not taken as an answer: 9 would make it 90.
tm send-keys -t kv '9'
waitfor "$question\$"
[ "$(top)" = "Tavrin论坛：Morvu 小程序《Kelvora》" ] || stop "the screen was not cleared after the key"
tm send-keys -t kv '0 0 1' Enter
waitfor '输入组合数\(1-5\)：基础攻击力：100 '

# Typed ahead at the wait: the first key ends it, the rest answers the
# next questions.
tm send-keys -t kv '/' Enter
waitfor '请按任意键继续'
tm send-keys -t kv 'x0 0 3' Enter
waitfor '^组合 {8}'

# A byte that starts no UTF-8 character (0xF8-0xFF) is one key: it takes
# none of the bytes typed after it.
tm send-keys -t kv '/' Enter
waitfor '请按任意键继续'
tm send-keys -t kv -H f8
tm send-keys -t kv '0 0 1' Enter
waitfor '输入组合数\(1-5\)：基础攻击力：100 '

# Ctrl-C at the wait ends the program and leaves the terminal as it was.
tm send-keys -t kv '/' Enter
waitfor '请按任意键继续'
tm send-keys -t kv C-c
waitfor '^\$ ?$'
tm send-keys -t kv 'echo "ctrl-c exit=$?"' Enter
waitfor '^ctrl-c exit=130$'
[ "$(settings)" = "$before" ] || stop "terminal settings changed after Ctrl-C"

# Ctrl-D at a question ends with status 0, the shell prompt on a line of its own.
run "$prog; echo \"ctrl-d exit=\$?\""
waitfor "$question\$"
tm send-keys -t kv C-d
waitfor '^ctrl-d exit=0$'

# So does the end of a file when only the output is a terminal.
run "$prog < /dev/null; echo \"null exit=\$?\""
waitfor '^null exit=0$'

# Standard input in non-blocking mode: wait for what is typed.
run "$nb 0 $prog; echo \"nonblock exit=\$?\""
waitfor "$question\$"
sleep 0.3
tm send-keys -t kv '0 0 1' Enter
waitfor '^无尽 +180 .*NO：1$'
tm send-keys -t kv C-d
waitfor '^nonblock exit=0$'

# ===== locales =====
# A UTF-8 locale that isn't installed, or none at all: a terminal of today
# speaks UTF-8 either way.
for env in LANG=en_US.UTF-8 LANG=C "LANG= LC_ALL="; do
    session "bash --norc --noprofile" "$env" TERM=xterm
    run "$prog"
    waitfor "$banner"
    tm send-keys -t kv '0 0 2 无尽' Enter
    waitfor '^筛选:无尽$'
    tm send-keys -t kv C-d
    waitfor '^\$ ?$'
done

# A broken character typed on a terminal that erases by bytes: Backspace
# over 饮 leaves two of its three bytes. They become '?', and the space and
# digits after them still count: 0 keeps the on-hit values, 2 is the size.
# (A dumb terminal, so that the terminal's own line input is used.)
session "bash --norc --noprofile" LANG=C.UTF-8 TERM=dumb
tm send-keys -t kv 'stty -iutf8' Enter
run "$prog"
waitfor "$question\$"
tm send-keys -t kv '0 饮' BSpace ' 0 2' Enter
waitfor '^无尽羊刀 +205 +1\.112 .*NO：1$'
tm send-keys -t kv C-d
waitfor '^\$ ?$'

# ===== signals at the key wait =====
# Under a shell that leaves the terminal as the program left it (dash): a
# stop gives the terminal back, and after fg one key still ends the wait.
session "dash -i" LANG=C.UTF-8 TERM=xterm
before=$(settings)
run "$prog"
waitfor "$question\$"
tm send-keys -t kv '0 0 1 /' Enter
waitfor '请按任意键继续'
tm send-keys -t kv C-z
waitfor '^\$ ?$'
[ "$(settings)" = "$before" ] || stop "terminal settings changed by a stop at the wait"
tm send-keys -t kv fg Enter
waitbelow "^$prog\$" '^请按任意键继续'
tm send-keys -t kv 'q'
waitfor "$question\$"

# A signal sent from elsewhere ends the program with the terminal restored.
tm send-keys -t kv '0 0 1 /' Enter
waitfor '请按任意键继续'
signal USR1
waitfor '^\$ ?$'
tm send-keys -t kv 'echo "usr1 exit=$?"' Enter
waitfor '^usr1 exit=138$'
[ "$(settings)" = "$before" ] || stop "terminal settings changed by SIGUSR1 at the wait"

# ===== a dumb terminal =====
# No escape sequences: the filter's list follows on the screen uncleared.
session "bash --norc --noprofile" LANG=C.UTF-8 TERM=dumb
run "$prog"
waitfor "$question\$"
tm send-keys -t kv '0 0 2 无尽' Enter
waitfor '筛选:无尽$'
waitfor '无尽鞋子 .*NO：93$'
tm capture-pane -p -t kv | grep -q -E "$banner" || stop "the screen was cleared on a dumb terminal"

# ===== the line editor =====
if [ "$edit" != edit ]; then
    echo "skip line editing: built without GNU Readline (history, completion, editing, resizes, signals, inputrc)"
    echo "terminal dialogue ok"
    exit 0
fi
session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
before=$(settings)
run "$prog; echo \"edit exit=\$?\""
waitfor "$question\$"
tm send-keys -t kv '0 0 2' Enter
waitfor '^无尽羊刀 +205 +1\.112 .*NO：1$'

# Tab completes an item name at the command prompt.
tm send-keys -t kv '无' Tab
waitfor '装备名字进行筛选：无尽$'
tm send-keys -t kv Enter
waitfor '^筛选:无尽$'

# A character inserted before another: 血, Left, 饮 is 饮血.
tm send-keys -t kv '血' Left '饮' Enter
waitfor '^筛选:饮血$'
waitfor '^无尽饮血 .*NO：34$'

# Up at the first question of the next pass brings back its last answers,
# not the command that ended the pass.
tm send-keys -t kv '/' Enter
waitfor '请按任意键继续'
tm send-keys -t kv 'q'
waitfor "$question\$"
tm send-keys -t kv Up
waitfor "$question""0 0 2\$"
tm send-keys -t kv Enter
waitfor '^无尽羊刀 +205 +1\.112 .*NO：1$'

# Ctrl-D on an empty line ends the program with status 0, the terminal as it was.
tm send-keys -t kv C-d
waitfor '^edit exit=0$'
[ "$(settings)" = "$before" ] || stop "terminal settings changed by the line editor"

# A stop while a line is being typed (dash leaves the terminal as the
# program left it): the terminal is given back, and after fg the line is
# still there.
session "dash -i" LANG=C.UTF-8 TERM=xterm
before=$(settings)
run "$prog"
waitfor "$question\$"
tm send-keys -t kv '0 0'
waitfor "$question""0 0\$"
tm send-keys -t kv C-z
waitfor '^\$ ?$'
[ "$(settings)" = "$before" ] || stop "terminal settings changed by a stop while editing"
tm send-keys -t kv fg Enter
waitbelow "^$prog\$" "$question""0 0\$"
tm send-keys -t kv ' 2' Enter
waitfor '^无尽羊刀 +205 +1\.112 .*NO：1$'

# A signal from elsewhere while editing: the terminal restored, then the
# signal's own end.
waitfor '装备名字进行筛选：$'
signal USR1
waitfor '^\$ ?$'
tm send-keys -t kv 'echo "edit usr1 exit=$?"' Enter
waitfor '^edit usr1 exit=138$'
[ "$(settings)" = "$before" ] || stop "terminal settings changed by SIGUSR1 while editing"

# ===== the line editor as Readline users expect it =====
# The user's inputrc is read (a macro under $if kelvora), while Home and
# End stay bound without Debian's /etc/inputrc, which INPUTRC replaces.
command='装备名字进行筛选：'
printf '$if kelvora\n"\\C-xq": "0 0 2\\n"\n$endif\n' > "$tmp/inputrc"
session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm "INPUTRC=$tmp/inputrc"
before=$(settings)
run "sh -c 'sleep 600 & $prog; echo EXIT=\$?'"
waitfor "$question\$"
tm send-keys -t kv C-x q
waitfor '^无尽羊刀 +205 +1\.112 .*NO：1$'

# Ctrl-U kills what stands before the cursor, as in the shell.
tm send-keys -t kv 'xx无尽' Left Left C-u Enter
waitfor '^筛选:无尽$'

# Narrowing the window while a line is typed keeps the line whole, and
# the program alive (under AddressSanitizer too).
tm resize-window -t kv -x 100
tm send-keys -t kv '无尽 穿一 幽梦 三项'
waitfor "$command"'无尽 穿一 幽梦 三项$'
for widths in "60 45" "30 20"; do
    for w in $widths; do
        tm resize-window -t kv -x "$w"
        sleep 0.2
        tm send-keys -t kv a
        sleep 0.2
    done
    waitfor '三项aa$'
    progpid > /dev/null || stop "the program died on a resize to $widths columns"
    tm send-keys -t kv BSpace BSpace
    tm resize-window -t kv -x 60
    waitfor '三项$'
done
tm send-keys -t kv C-u

# Chinese inserted before Chinese shows where it goes in the line.
tm send-keys -t kv '无尽幽梦' Home 1 Right 2
waitfor "$command"'1无2尽幽梦$'
tm send-keys -t kv C-e C-u '一二三' Home bcd Right X
waitfor "$command"'bcd一X二三$'
tm send-keys -t kv C-e C-u

# Home on a line that wraps leaves the prompt alone; End goes back to
# the end of the line's last row.
tm resize-window -t kv -x 120
tm send-keys -t kv "$(printf '无尽 %.0s' $(seq 23))三" Home x
waitfor "$command"'x无尽 无尽 '
tm send-keys -t kv End y
waitfor '^ ?无尽 .*无尽 三y$'
tm send-keys -t kv C-e C-u

# Tab on a line that wraps lists the candidates below it and draws the
# line again whole.
tm send-keys -t kv "穿$(printf ' 无尽%.0s' $(seq 21)) 幽梦" Home Right Tab Tab
waitbelow '^穿一 +穿二$' "$command"'穿 无尽'
waitbelow "$command"'穿 无尽' ' 幽梦$'
tm send-keys -t kv C-e C-u

# A typed byte that is no UTF-8 character becomes '?' while editing, and
# nothing after it is lost: the command "?" finds nothing.
tm resize-window -t kv -x 200
tm send-keys -t kv -H 3f ff
tm send-keys -t kv ' 三项' Enter
waitfor '^------没有找到------$'
tm send-keys -t kv q
waitfor "$question\$"
tm send-keys -t kv '0 ' && tm send-keys -t kv -H e9 a5 && tm send-keys -t kv ' 0 2' Enter
waitfor '^无尽羊刀 +205 +1\.112 .*NO：1$'

# A signal sent to the program alone while it edits a line ends it with
# the terminal restored, and touches no other process of its group: the
# shell that started it reports its status, and its sleep lives on.
waitfor "$command\$"
sleeper=
for p in $(descendants "$(tm display-message -p -t kv '#{pane_pid}')"); do
    [ "$(readlink "/proc/$p/exe")" = "$(readlink -f "$(command -v sleep)")" ] && sleeper=$p
done
[ -n "$sleeper" ] || stop "no sleep started beside the program"
signal TERM
waitfor '^EXIT=143'
kill -0 "$sleeper" 2>/dev/null || stop "the signal reached another process of the group"
kill "$sleeper"
[ "$(settings)" = "$before" ] || stop "terminal settings changed by SIGTERM while editing"

# ===== an unknown terminal type =====
# No library's warning in the dialogue, which goes on as usual.
session "bash --norc --noprofile" LANG=C.UTF-8 TERM=kelvora-no-such-terminal
run "$prog"
waitfor "$question\$"
tm send-keys -t kv '0 0 2' Enter
waitfor '^无尽羊刀 +205 +1\.112 .*NO：1$'
# (The shell's own clear has complained above the program's line.)
! tm capture-pane -p -t kv | grep -A 100 -F "$ $prog" | grep -q -i -E 'terminal|no entry|terminfo' ||
    stop "a warning about the terminal type"
tm send-keys -t kv C-d
waitfor '^\$ ?$'

echo "terminal dialogue ok"
