#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drive the Windows build in a real terminal (tmux) under wine, as a person
# would: the console path converts to and from code page 936, so Chinese
# must read as Chinese on the screen and typed Chinese must filter; "cls"
# must clear and "pause" must take one key.
# What is wine's and not ours is left alone: the key-wait text comes in the
# locale's language, Ctrl-C ends with status 0, Ctrl-Z reaches the program
# only with the terminal's suspend key off, and tab stops count a Chinese
# character as one cell (so columns are not checked).
# Expects WINEPREFIX set up, and wineserver and wineboot already running:
# started in the pane they would make every first run slow.
# usage: wintty.sh PROGRAM.exe CUTWRITE.exe
set -u
prog=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cut=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
: "${WINEPREFIX:?a wine prefix set up, and its wineserver running}"
sock=kvwintty$$
# Generous: after a cold start wine may take more than 10 s over the first
# screen or key.
patience=600
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
trap 'tm kill-server 2>/dev/null; rm -rf "$tmp"' EXIT

# A new terminal running bash with the environment given, wine's own
# settings passed on, the rest of the environment empty.
session() {
    tm kill-session -t kv 2>/dev/null
    tm -f /dev/null new-session -d -s kv -x 200 -y 60 \
        "env -i PATH=$PATH HOME=${HOME:-/} WINEPREFIX=$WINEPREFIX WINEDEBUG=${WINEDEBUG:-} \
         WINEDLLOVERRIDES='${WINEDLLOVERRIDES:-}' $* bash --norc --noprofile" || exit 1
    tm send-keys -t kv "PS1='$ '" Enter
}
keywait='(Press any key|请按任意键)'

# After a failure (the library's stop): what wine itself says of a run of
# the program in a new pane, its errors on, which the rows' WINEDEBUG keeps
# quiet.
onstop() {
    echo "--- the program again, with wine's errors:"
    session LANG=C.UTF-8 TERM=xterm
    run "WINEDEBUG=err+all wine $prog < /dev/null; echo \"exit=\$?\""
    for _ in $(seq 300); do tm capture-pane -p -t kv | grep -q '^exit=' && break; sleep 0.1; done
    tm capture-pane -p -J -t kv | grep -v '^$' | head -n 60
}

# ===== wine's own console in a terminal =====
# Wine's command interpreter writes a line, so that a terminal where wine
# gives console programs no console is told apart from a fault of ours:
# there the test is skipped (status 77), saying so. A first start that
# fails is tried again.
session LANG=C.UTF-8 TERM=xterm
for try in 1 2 3; do
    run "wine cmd /c echo wine-console-\$((6 * 7)); echo \"probe exit=\$?\""
    waitfor '^probe exit='
    tm capture-pane -p -t kv | grep -q '^wine-console-42' && break
    if [ "$try" = 3 ]; then
        echo "skipped: wine's own cmd /c echo printed nothing in a terminal here"
        tm capture-pane -p -t kv | grep -v '^$'
        exit 77
    fi
done

# ===== the dialogue in a UTF-8 locale =====
# Without the suspend key Ctrl-Z is typed as a character: the console's
# end of input.
session LANG=C.UTF-8 TERM=xterm
tm send-keys -t kv 'stty susp undef' Enter
run "wine $prog; echo \"ctrl-z exit=\$?\""
# GBK bytes written to the console as they are would not read as this.
opening "$keywait"
sleep 1
top | grep -q "^基础攻击力：" || stop "the key wait did not wait"

# One key ends the wait and is not taken as an answer: 9 would make it 90.
tm send-keys -t kv '9'
waitfor "$question\$"
[ "$(top)" = "Tavrin论坛：Morvu 小程序《Kelvora》" ] || stop "the screen was not cleared after the key"
tm send-keys -t kv '0 0 1' Enter
waitfor '输入组合数\(1-5\)：基础攻击力：100 '

# Ctrl-Z at a question ends the input, and the program with status 0.
waitfor '装备名字进行筛选：$'
tm send-keys -t kv C-z Enter
waitfor '^ctrl-z exit=0$'

# The end of a file when only the output is the console: the question's
# line is ended, the shell's next line starts on a line of its own.
run "wine $prog < /dev/null; echo \"null exit=\$?\""
waitfor '^null exit=0$'

# ===== a character cut between two writes =====
# Output leaves the dialogue's buffer in blocks that may end between the two
# bytes of a character; a long run of them after it must still read whole.
run "wine $cut; echo \"cutwrite exit=\$?\""
waitfor 'cutwrite exit=0$'
n=$(tm capture-pane -p -J -t kv | grep -o '尽' | wc -l)
[ "$n" = 3000 ] || stop "$n of 3000 characters after a cut one read whole"

echo "windows console dialogue ok"
