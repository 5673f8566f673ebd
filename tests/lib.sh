# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The shell tests' library, sourced by them (bash): a scratch folder, the
# count of failures and the test's verdict, the runner of fault rows, and
# the check for a system that converts no GBK.

# ===== scratch and verdict =====

# $tmp: a scratch folder, removed however the test ends.
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fails=0

# Say what went wrong and count it; the test goes on to its other cases.
fail() {
    echo "FAIL $*"
    fails=$((fails + 1))
}

# finish LINE: end the test, with status 1 after any failure, else with
# status 0 and the line.
finish() {
    if [ "$fails" != 0 ]; then
        echo "$fails failures"
        exit 1
    fi
    echo "$1"
    exit 0
}

# ===== fault rows =====
# A row runs one command at the edge of the system and checks how the
# program ends: its exit status and the one line on standard error (or
# none). The command is run by bash with pipefail, so a program that dies
# inside a pipeline shows; what it needs it finds in exported variables.

# check NAME STATUS ERR COMMAND: true when the command ends with STATUS and
# its standard error holds ERR alone (a CR ending it, as Windows writes,
# dropped); else a failure is counted.
check() {
    local name=$1 want=$2 err=$3 cmd=$4 got e
    bash -o pipefail -c "$cmd" 2> "$tmp/err"
    got=$?
    e=$(cat "$tmp/err")
    e=${e%$'\r'}
    [ "$got" = "$want" ] && [ "$e" = "$err" ] && return 0
    fail "$name: status $got (want $want), stderr '$e' (want '$err')"
    return 1
}

# row NAME STATUS ERR COMMAND: check, and say so when it holds.
row() {
    check "$@" && echo "ok   $1"
}

# ===== encodings =====

# nogbk PROGRAM [RUNNER...]: true when the program, run under RUNNER,
# knows no UTF-8 to GBK conversion: a cross build's C library run under an
# emulator has no conversion modules beside it.
nogbk() {
    local prog=$1
    shift
    "$@" "$prog" -e UTF-8 < /dev/null 2>&1 > /dev/null | grep -q "unknown encoding 'UTF-8'"
}

# ===== a terminal under tmux =====
# For the terminal tests. ttytest sets them up; each row is a function run
# by ttyrow in a terminal of its own (session kv), where stop ends the row
# and the test goes on to the next. A wait is for what the row expects to
# see, never for a time: patience is how many tenths of a second it may
# take before the row fails.

# ttytest PROGRAM: the program as $prog, a tmux server of the test's own,
# removed at the end.
ttytest() {
    prog=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    sock=kvtty$$
    patience=100
    trap 'tm kill-server 2>/dev/null; rm -rf "$tmp"' EXIT
}
# ttyrow NAME FUNCTION [ARGS...]: run one row, and count it if it fails.
ttyrow() {
    ttyname=$1
    shift
    if ("$@"); then echo "ok   $ttyname"; else fails=$((fails + 1)); fi
}

tm() { tmux -L "$sock" "$@"; }
# Run the command given until it holds: at once, then after growing
# pauses up to a tenth of a second, for $patience tenths in all; false
# if it never held.
until_ok() {
    local pause
    for pause in 0.01 0.02 0.03 0.04; do
        "$@" && return 0
        sleep "$pause"
    done
    for _ in $(seq "$patience"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# Say what went wrong, show the screen, then what a test's own onstop
# shows if it has one, and end the row at once.
stop() {
    echo "FAIL ${ttyname:-}: $*"
    echo "--- screen:"
    tm capture-pane -p -t kv
    if declare -F onstop > /dev/null; then onstop; fi
    exit 1
}

# A new terminal running SHELL with the environment given, the rest of
# the environment empty, and no core files.
session() {
    local shell=$1
    shift
    tm kill-session -t kv 2>/dev/null
    # The server stays when the session is killed for the next one: a new
    # session must not reach a server on its way out. Long listings stay
    # whole in the history.
    tm -f /dev/null start-server \; set-option -g exit-empty off \; set-option -g history-limit 50000
    tm new-session -d -s kv -x 200 -y 60 "env -i PATH=$PATH $* $shell" || exit 1
    tm send-keys -t kv "PS1='$ '; ulimit -c 0" Enter
}
# The terminal's settings now, as the shell in the pane sees them.
settings() {
    rm -f "$tmp/stty"
    tm send-keys -t kv "stty -g > $tmp/stty" Enter
    until_ok test -s "$tmp/stty"
    cat "$tmp/stty"
}
# Paste a command into the shell as a terminal pastes, in bracketed-paste
# markers if the terminal was asked for them, and see it run: it runs only
# if the program left that mode off.
pasted() {
    tm set-buffer -b kv 'echo pasted'
    tm paste-buffer -p -d -b kv -t kv
    tm send-keys -t kv Enter
    waitfor '^pasted$'
}

# wayout HOW WHAT STATUS AT AGAIN ON: in a terminal under dash, a shell
# that leaves the terminal as the program left it, function AT brings the
# program to where it waits; then the key (HOW key) or the signal (HOW
# kill) WHAT ends or stops it, with STATUS. Either way the terminal is as
# found, bracketed paste off. After a stop, fg shows a line matching AGAIN
# below the program's command, function ON goes on from there, and Ctrl-D
# ends with the terminal as found.
wayout() {
    session "dash -i" LANG=C.UTF-8 TERM=xterm
    local before
    before=$(settings)
    "$4"
    if [ "$1" = key ]; then tm send-keys -t kv "$2"; else signal "$2"; fi
    waitfor '^\$ ?$'
    tm send-keys -t kv 'echo "status=$?"' Enter
    waitfor "^status=$3\$"
    [ "$(settings)" = "$before" ] || stop "terminal settings changed"
    pasted
    progpid > /dev/null || return 0
    tm send-keys -t kv fg Enter
    waitbelow "^$prog\$" "$5"
    "$6"
    tm send-keys -t kv C-d
    waitfor '^\$ ?$'
    [ "$(settings)" = "$before" ] || stop "terminal settings changed after fg"
}

# Whether the screen shows a line matching the pattern $2 right below one
# matching $1; one matching $1 alone.
below() { tm capture-pane -p -t kv | grep -A1 -E "$1" | tail -n +2 | grep -q -E "$2"; }
shows() { tm capture-pane -p -t kv | grep -q -E "$1"; }
# Whether process $1 has ended: no process, or one only waiting to be
# reaped (which a slow init may take its time over).
ended() {
    local state
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}
# Wait until the screen shows a line matching the pattern $2 right below
# one matching $1.
waitbelow() { until_ok below "$1" "$2" || stop "no line matching '$2' below one matching '$1'"; }
# Wait until the screen shows a line matching the pattern.
waitfor() { until_ok shows "$1" || stop "no line matching '$1'"; }
# Wait until process $1 has ended.
gone() { until_ok ended "$1" || stop "process $1 still there"; }
# The first non-empty line on the screen.
top() { tm capture-pane -p -t kv | grep -m1 -v '^$'; }
# Whether the screen is clear but for the shell's prompt.
cleared() { ! tm capture-pane -p -t kv | grep -q -v -E '^(\$ ?)?$'; }
# Type a command line at the shell, on a screen cleared first, so that
# nothing from before can answer a wait. The escapes clear it whatever
# TERM says (clear(1) cannot under TERM=dumb), since tmux reads them.
run() {
    tm send-keys -t kv "printf '\\033[H\\033[2J'" Enter
    until_ok cleared || stop "the screen was not cleared for '$*'"
    tm send-keys -t kv "$*" Enter
}

banner='^Tavrin论坛：Morvu 小程序《Kelvora》$'
question='基础的攻击力,攻速,攻速收益,敌方护甲\(0不变\)：'
# shellcheck disable=SC2034  # for the tests that source this
command='装备名字进行筛选：'
ranking='^无尽羊刀 +205 +1\.112 .*NO：1$'  # the first of "0 0 2"

# What every console does alike, from the program's start to its key wait:
# readable Chinese, typed Chinese filtering on a cleared screen, and the
# full list on a cleared screen. $1: the key wait's text, as a pattern.
opening() {
    waitfor "$banner"
    waitfor "$question\$"
    tm send-keys -t kv '0 0 2' Enter
    waitfor "$ranking"
    tm send-keys -t kv '无尽' Enter
    waitfor '^筛选:无尽$'
    waitfor '"\."下一页,"/"示全部,装备名字进行筛选：$'
    [ "$(top)" = "筛选:无尽" ] || stop "the screen was not cleared before the filtered list"
    local rows
    rows=$(tm capture-pane -p -t kv | grep -c 'NO：')
    [ "$rows" = 19 ] || stop "filter showed $rows builds, expected 19"
    tm send-keys -t kv '/' Enter
    waitfor "$1"
    top | grep -q "^基础攻击力：" || stop "the full list did not start on a cleared screen"
}

# The PIDs of the pane's process and of all its descendants.
descendants() {
    local p
    echo "$1"
    for p in $(ps -o pid= --ppid "$1"); do descendants "$p"; done
}
# The PID of the program run in the pane: among the pane's process and its
# descendants, the one running the file $prog. Never by name, which would
# find other tests' runs too.
progpid() {
    local p exe
    exe=$(readlink -f "$prog")
    for p in $(descendants "$(tm display-message -p -t kv '#{pane_pid}')"); do
        [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$exe" ] && echo "$p" && return 0
    done
    return 1
}
# Send signal $1 to the program in the pane, and to nothing else.
signal() {
    local pid
    pid=$(progpid) || stop "no program to signal"
    kill "-$1" "$pid"
}
