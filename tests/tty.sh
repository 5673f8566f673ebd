#!/bin/bash
# Drive the program in a real terminal (tmux, UTF-8 locale) as a person
# would: Chinese must read as Chinese, typed Chinese must filter, "cls"
# must clear, the key wait must take one key and give the terminal back.
# usage: tty.sh PROGRAM
set -u
prog=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sock=kvtty$$
tm() { tmux -L "$sock" "$@"; }
trap 'tm kill-server 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; echo "--- screen:"; tm capture-pane -p -t kv; exit 1; }

# Wait until the screen shows a line matching the pattern.
waitfor() {
    for _ in $(seq 100); do
        tm capture-pane -p -t kv | grep -q -E "$1" && return 0
        sleep 0.05
    done
    fail "no line matching '$1'"
}
# The first non-empty line on the screen.
top() { tm capture-pane -p -t kv | grep -m1 -v '^$'; }

tm -f /dev/null new-session -d -s kv -x 200 -y 60 "env -i PATH=$PATH LANG=C.UTF-8 TERM=xterm bash --norc --noprofile" || exit 1
tm send-keys -t kv "PS1='$ '; stty -g > /tmp/$sock.before; $prog" Enter
waitfor '^Tavrin论坛：Morvu 小程序《Kelvora》$'
waitfor '基础的攻击力,攻速,攻速收益,敌方护甲\(0不变\)：$'

tm send-keys -t kv '0 0 2' Enter
waitfor '^无尽羊刀 +205 +1\.112 .*NO：1$'

tm send-keys -t kv '无尽' Enter
waitfor '^筛选:无尽$'
[ "$(top)" = "筛选:无尽" ] || fail "the screen was not cleared before the filtered list"
rows=$(tm capture-pane -p -t kv | grep -c 'NO：')
[ "$rows" = 19 ] || fail "filter showed $rows builds, expected 19"

tm send-keys -t kv '/' Enter
waitfor '请按任意键继续'
top | grep -q "^基础攻击力：" || fail "the full list did not start on a cleared screen"

# One key ends the wait and is not taken as an answer: 9 would make it 90.
tm send-keys -t kv '9'
waitfor '基础的攻击力.*：$'
[ "$(top)" = "Tavrin论坛：Morvu 小程序《Kelvora》" ] || fail "the screen was not cleared after the key"
tm send-keys -t kv '0 0 1' Enter
waitfor '输入组合数\(1-5\)：基础攻击力：100 '

# Ctrl-C at the wait ends the program and leaves the terminal as it was.
tm send-keys -t kv '/' Enter
waitfor '请按任意键继续'
tm send-keys -t kv C-c
waitfor '^\$ ?$'
tm send-keys -t kv "echo \"exit=\$?\"; stty -g > /tmp/$sock.after" Enter
waitfor '^exit=130$'
for _ in $(seq 50); do [ -s /tmp/$sock.after ] && break; sleep 0.05; done
cmp -s /tmp/$sock.before /tmp/$sock.after || fail "terminal settings changed: $(cat /tmp/$sock.before) -> $(cat /tmp/$sock.after)"
rm -f /tmp/$sock.before /tmp/$sock.after

# Ctrl-D at a question ends with status 0, the shell prompt on a line of its own.
tm send-keys -t kv "clear; $prog; echo \"exit=\$?\"" Enter
waitfor '基础的攻击力.*：$'
tm send-keys -t kv C-d
waitfor '^exit=0$'
echo "terminal dialogue ok"
