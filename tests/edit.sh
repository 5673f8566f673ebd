#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drive the line editor (GNU Readline) in a real terminal (tmux) as a
# person would: editing by whole characters, Chinese included, whatever
# the locale says; histories, completion, the user's inputrc; resizes;
# broken bytes; and the terminal given back as found, its modes off,
# whatever ends or stops the program. Every row runs; the test fails at
# the end if any did.
# usage: edit.sh PROGRAM ENCPTY [nomem]
#   nomem: a sanitizer's build, whose memory is not measured
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
ttytest "$1"
encpty=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mem=${3:-}

# Chinese locales in encodings other than UTF-8, made for this test alone
# (meanwhile, in the background).
mkdir "$tmp/loc"
for cs in GBK GB18030; do localedef -i zh_CN -f "$cs" "$tmp/loc/zh_CN.$cs" 2> "$tmp/localedef.$cs" & done

# The user's inputrc, with a macro for this program alone. Home and End
# stay bound without Debian's /etc/inputrc, which INPUTRC replaces.
# shellcheck disable=SC2016  # an inputrc's $if, not the shell's
printf '$if kelvora\n"\\C-xq": "0 0 2\\n"\n$endif\n' > "$tmp/inputrc"

# At the command prompt after the ranking of "0 0 2", in a new terminal
# with the environment given (LANG=C.UTF-8 without one); $wrap, if set,
# is the command the shell runs under.
atcommand() {
    session "${wrap:+$wrap }bash --norc --noprofile" "${@:-LANG=C.UTF-8}" TERM=xterm "INPUTRC=$tmp/inputrc"
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv '0 0 2' Enter
    waitfor "$ranking"
    waitfor "$command\$"
}

# ===== editing =====

# Tab completes an item name at the command prompt; a character inserted
# before another: 血, Left, 饮 is 饮血.
completion() {
    atcommand
    tm send-keys -t kv '无' Tab
    waitfor "$command"'无尽$'
    tm send-keys -t kv Enter
    waitfor '^筛选:无尽$'
    tm send-keys -t kv '血' Left '饮' Enter
    waitfor '^筛选:饮血$'
    waitfor '^无尽饮血 .*NO：34$'
}

# Up at the first question of the next pass brings back its last answers,
# not the command that ended the pass. Ctrl-D on an empty line ends the
# program with status 0, the terminal as it was.
histories() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    local before
    before=$(settings)
    run "$prog; echo \"edit exit=\$?\""
    waitfor "$question\$"
    tm send-keys -t kv '0 0 2' Enter
    waitfor "$ranking"
    tm send-keys -t kv '无尽' Enter
    waitfor '^筛选:无尽$'
    tm send-keys -t kv '/' Enter
    waitfor '请按任意键继续'
    tm send-keys -t kv 'q'
    waitfor "$question\$"
    tm send-keys -t kv Up
    waitfor "$question""0 0 2\$"
    tm send-keys -t kv Enter
    waitfor "$ranking"
    tm send-keys -t kv C-d
    waitfor '^edit exit=0$'
    [ "$(settings)" = "$before" ] || stop "terminal settings changed by the line editor"
}

# The user's inputrc is read (a macro under $if kelvora); Ctrl-U kills what
# stands before the cursor, as in the shell.
inputrc() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm "INPUTRC=$tmp/inputrc"
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv C-x q
    waitfor "$ranking"
    tm send-keys -t kv 'xx无尽' Left Left C-u Enter
    waitfor '^筛选:无尽$'
}

# Chinese inserted before Chinese shows where it goes in the line.
insertion() {
    atcommand
    tm send-keys -t kv '无尽幽梦' Home 1 Right 2
    waitfor "$command"'1无2尽幽梦$'
    tm send-keys -t kv C-e C-u '一二三' Home bcd Right X
    waitfor "$command"'bcd一X二三$'
}

# Narrowing the window while a line is typed keeps the line whole, and the
# program alive (under AddressSanitizer too). Each key is drawn before the
# next resize.
joined() { tm capture-pane -p -J -t kv | grep -q -E "$1"; }
resizes() {
    atcommand
    tm resize-window -t kv -x 100
    tm send-keys -t kv '无尽 穿一 幽梦 三项'
    waitfor "$command"'无尽 穿一 幽梦 三项$'
    for widths in "60 45" "30 20"; do
        local typed=''
        for w in $widths; do
            tm resize-window -t kv -x "$w"
            tm send-keys -t kv a
            typed=${typed}a
            until_ok joined "三项$typed\$" || stop "no '$typed' typed at $w columns"
        done
        progpid > /dev/null || stop "the program died on a resize to $widths columns"
        tm send-keys -t kv BSpace BSpace
        tm resize-window -t kv -x 60
        waitfor '三项$'
    done
}

# Home on a line that wraps leaves the prompt alone; End goes back to the
# end of the line's last row. Tab on a line that wraps lists the
# candidates below it and draws the line again whole.
wrapped() {
    atcommand
    tm resize-window -t kv -x 120
    tm send-keys -t kv "$(printf '无尽 %.0s' $(seq 23))三" Home x
    waitfor "$command"'x无尽 无尽 '
    tm send-keys -t kv End y
    waitfor '^ ?无尽 .*无尽 三y$'
    tm send-keys -t kv C-e C-u
    tm send-keys -t kv "穿$(printf ' 无尽%.0s' $(seq 21)) 幽梦" Home Right Tab Tab
    waitbelow '^穿一 +穿二$' "$command"'穿 无尽'
    waitbelow "$command"'穿 无尽' ' 幽梦$'
}

ttyrow "completion and insertion" completion
ttyrow "a history for each kind of question" histories
ttyrow "the user's inputrc, Ctrl-U" inputrc
ttyrow "Chinese inserted before Chinese" insertion
ttyrow "resizes while a line is typed" resizes
ttyrow "a line that wraps: Home, End, Tab" wrapped

# ===== the locale =====
# Readline sets the character type from the locale variables itself; it
# must edit in UTF-8 all the same. Chinese typed alone filters; Backspace
# and Left take whole characters; Tab completes.

chinese() {
    atcommand "$1"
    tm send-keys -t kv '无尽' Enter
    waitfor '^筛选:无尽$'
    waitfor "$command\$"
    tm send-keys -t kv 'x无尽幽梦' BSpace
    waitfor "$command"'x无尽幽$'
    tm send-keys -t kv Left Left y
    waitfor "$command"'x无y尽幽$'
    tm send-keys -t kv C-e C-u '无' Tab
    waitfor "$command"'无尽$'
    tm send-keys -t kv BSpace '幽梦' Enter
    waitfor '^筛选:无尽幽梦$'
    waitfor "$command\$"
    tm send-keys -t kv Up BSpace Enter
    waitfor '^筛选:无尽幽$'
}

for env in LANG=C LANG=POSIX LC_ALL=C LC_CTYPE=C "LANG=C LC_CTYPE=" LANG=en_US.UTF-8 LANG=C.UTF-8; do
    ttyrow "Chinese edited, $env" chinese "$env"
done

# A terminal in GBK or GB18030 itself, in a locale of its encoding that
# the C library has: edited by the characters of that encoding, and the
# word filtered is the one on the screen. tmux runs in that locale too,
# yet its panes speak UTF-8 alone: encpty makes the terminal between it
# and the shell.
native() {
    local wrap="$encpty $1"
    [ -s "$tmp/localedef.$1" ] && stop "localedef: $(cat "$tmp/localedef.$1")"
    tm kill-server 2> /dev/null
    LOCPATH=$tmp/loc LANG=zh_CN.$1 tm -f /dev/null start-server
    chinese "LOCPATH=$tmp/loc LANG=zh_CN.$1"
}
wait  # for localedef
ttyrow "Chinese edited on a GBK terminal" native GBK
ttyrow "Chinese edited on a GB18030 terminal" native GB18030

# ===== bytes that are no character =====
# Each becomes '?' while editing, and nothing after it is lost.

# brokencommand ENV BYTES THEN: BYTES (hex) then THEN typed at the command
# prompt, and Enter: a command of '?'s, which finds nothing.
brokencommand() {
    atcommand "$1"
    # shellcheck disable=SC2086
    tm send-keys -t kv -H $2
    [ -z "$3" ] || tm send-keys -t kv "$3"
    tm send-keys -t kv Enter
    waitfor '^------没有找到------$'
}

# Two bytes of 饮 and the rest of an answer: the space and digits after
# them still count.
brokenanswer() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv '0 ' && tm send-keys -t kv -H e9 a5 && tm send-keys -t kv ' 0 2' Enter
    waitfor "$ranking"
}

#      name                                   run            locale        bytes      then
ttyrow "a byte that is no UTF-8, then more"   brokencommand  LANG=C.UTF-8  "3f ff"    ' 三项'
ttyrow "a byte that is no UTF-8, then Enter"  brokencommand  LANG=C.UTF-8  ff         ''
ttyrow "UTF-8 cut short by Enter"             brokencommand  LANG=C.UTF-8  e6         ''
ttyrow "the same, LANG=C"                     brokencommand  LANG=C        e6         ''
ttyrow "two bytes cut short by Enter"         brokencommand  LANG=C.UTF-8  "e6 97"    ''
ttyrow "a two-byte lead cut short by Enter"   brokencommand  LANG=C.UTF-8  c3         ''
ttyrow "two bytes of three in an answer"      brokenanswer

# A NUL within a bracketed paste drops nothing after it.
pastenul() {
    atcommand
    printf '无尽\000幽梦' > "$tmp/nul"
    tm load-buffer -b nul "$tmp/nul"
    tm paste-buffer -p -d -b nul -t kv
    tm send-keys -t kv Enter
    waitfor '^筛选:无尽幽梦$'
}
ttyrow "a NUL in a bracketed paste" pastenul

# ===== bounded histories =====

# A line of 2 MB pasted at the command prompt is read (a word too long for
# any name finds nothing), yet kept neither in the history nor in memory:
# at the next question resident memory is under 8 MB (not measured under
# a sanitizer), and Up brings back the command before it.
bigline() {
    atcommand
    tm send-keys -t kv '无尽' Enter
    waitfor '^筛选:无尽$'
    head -c 2000000 /dev/zero | tr '\0' x > "$tmp/big"
    tm load-buffer -b big "$tmp/big"
    tm paste-buffer -p -d -b big -t kv
    tm send-keys -t kv Enter
    waitfor '^------没有找到------$'
    waitfor '请按任意键继续'
    tm send-keys -t kv q
    waitfor "$question\$"
    local pid rss
    pid=$(progpid) || stop "the program is gone"
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    [ "$mem" = nomem ] || [ "$rss" -lt 8192 ] || stop "resident memory $rss kB after a 2 MB line"
    tm send-keys -t kv '0 0 2' Enter
    waitfor "$command\$"
    tm send-keys -t kv Up
    waitfor "$command"'无尽$'
}

# A history keeps its last 300 lines: after 320 answers refused at the
# first question, the oldest there is the 21st.
manylines() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    run "$prog"
    waitfor "$question\$"
    local keys=() i
    for i in $(seq 320); do keys+=("a$i" Enter); done
    # zz shows once every line before it has been answered
    tm send-keys -t kv "${keys[@]}" zz
    waitfor "$question"'zz$'
    tm send-keys -t kv C-u 'M-<'
    waitfor "$question"'a21$'
}
ttyrow "a line of 2 MB" bigline
ttyrow "a history of 320 lines" manylines

# ===== ways out =====
# Whatever ends or stops the program while it edits a line gives the
# terminal back as found, bracketed paste off. After a stop and fg the
# line is still there, and the terminal as found at the end.

# editsignal HOW WHAT STATUS: while "0 0" is typed, the key or signal WHAT
# (see wayout); after fg the line is still there.
editsignal() { wayout "$@" typing "$question""0 0\$" typed; }
typing() {
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv '0 0'
    waitfor "$question""0 0\$"
}
typed() {
    tm send-keys -t kv ' 2' Enter
    waitfor "$ranking"
    waitfor "$command\$"
}

#      name                  run         how   what  status
ttyrow "editing: Ctrl-C"     editsignal  key   C-c   130
ttyrow "editing: Ctrl-\\"    editsignal  key   "C-\\" 131
ttyrow "editing: SIGTERM"    editsignal  kill  TERM  143
ttyrow "editing: SIGHUP"     editsignal  kill  HUP   129
ttyrow "editing: SIGUSR1"    editsignal  kill  USR1  138
ttyrow "editing: Ctrl-Z"     editsignal  key   C-z   148
ttyrow "editing: SIGTTIN"    editsignal  kill  TTIN  149
ttyrow "editing: SIGTTOU"    editsignal  kill  TTOU  150

# Ctrl-\ at a question of the program started from a script: the script
# dies of it too, and the shell takes the terminal back before the
# program has given it back. It must still come back as found, every
# time (the fault was a race: several runs).
wrapped_quit() {
    printf '#!/bin/sh\n%s\n' "$prog" > "$tmp/wrapper"
    chmod +x "$tmp/wrapper"
    session "dash -i" LANG=C.UTF-8 TERM=xterm
    local before pid
    before=$(settings)
    for i in 1 2 3 4 5 6; do
        run "$tmp/wrapper"
        waitfor "$question\$"
        pid=$(progpid) || stop "no program in run $i"
        tm send-keys -t kv "C-\\"
        gone "$pid"
        waitfor '^\$ ?$'
        [ "$(settings)" = "$before" ] || stop "terminal settings changed in run $i"
    done
    pasted
}
ttyrow "Ctrl-\\ under a script, six runs" wrapped_quit

# A signal sent to the program alone while it edits a line ends it with
# the terminal restored, and touches no other process of its group: the
# shell that started it reports its status, and its sleep lives on.
alone() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    local before sleeper p
    before=$(settings)
    run "sh -c 'sleep 600 & $prog; echo EXIT=\$?'"
    waitfor "$question\$"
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
}
ttyrow "a signal to the program alone" alone

# Keys typed while a long listing is written wait unseen for the next
# read: none is echoed into the listing. (Typed after it, the key ends the
# wait; either way no '%' shows.)
quietlisting() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=xterm
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv '0 0 5' Enter
    waitfor "$command\$"
    tm send-keys -t kv '/' Enter
    waitfor 'NO：[0-9]{3,}$'  # the listing has begun: no page of the ranking goes so far
    tm send-keys -t kv '%'
    waitfor "$question\$"
    ! tm capture-pane -p -S - -t kv | grep -q '%' || stop "a key typed during the listing was echoed into it"
}
ttyrow "keys typed during a listing" quietlisting

# ===== job control =====
# Under an interactive shell. In the background the program writes nothing
# and takes none of the shell's modes for the terminal's: it stops
# (SIGTTOU) until fg, then asks its question once; a line being typed when
# it was stopped is drawn again once after fg. At the end the terminal is
# as before, and the shell edits its lines as before.

# The number of times the program has been switched out, and its state
# (T when stopped), as the system tells.
switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$1/status"; }
# Wait until the program is stopped, having run since it was switched out
# $1 times (when given).
halted() {
    until_ok stopped "${1:-}" || stop "the program did not stop"
}
stopped() {
    local pid
    pid=$(progpid) && [ "$(cut -d' ' -f3 "/proc/$pid/stat")" = T ] && { [ -z "$1" ] || [ "$(switches "$pid")" != "$1" ]; }
}
# How many times the question shows on the screen.
asked() { tm capture-pane -p -t kv | grep -o -F '基础的攻击力,攻速,攻速收益,敌方护甲(0不变)：' | wc -l; }

# jobctl SHELL HOW: the program started in the background (HOW amp) once the
# shell edits its own line again, or stopped by Ctrl-Z while a line is
# typed and continued by bg (HOW stop); then fg, the line finished, and
# Ctrl-D.
jobctl() {
    session "$1" LANG=C.UTF-8 TERM=xterm
    local before pid n
    before=$(settings)
    if [ "$2" = amp ]; then
        mkfifo "$tmp/go"
        run "(read -r _ < $tmp/go; exec $prog) &"
        waitfor '^\$ ?$'
        timeout 10 tee "$tmp/go" < /dev/null > /dev/null || stop "the program's shell never opened its FIFO"
        halted
        ! tm capture-pane -p -t kv | grep -q -F Tavrin || stop "the banner was written in the background"
        tm send-keys -t kv fg Enter
        waitfor "^$question\$"
        tm send-keys -t kv '0 0'
        waitfor "^$question""0 0\$"
        n=1
    else
        run "$prog"
        waitfor "$question\$"
        tm send-keys -t kv '0 0'
        waitfor "$question""0 0\$"
        tm send-keys -t kv C-z
        waitfor '^\$ ?$'
        pid=$(progpid) || stop "no program"
        n=$(switches "$pid")
        tm send-keys -t kv bg Enter
        halted "$n"
        [ "$(asked)" = 1 ] || stop "the question was drawn again in the background"
        tm send-keys -t kv fg Enter
        waitbelow "^$prog\$" "^$question""0 0\$"
        n=2
    fi
    [ "$(asked)" = "$n" ] || stop "the question shows $(asked) times, not $n"
    pid=$(progpid) || stop "no program"
    tm send-keys -t kv ' 2' Enter
    waitfor "$ranking"
    tm send-keys -t kv C-d
    gone "$pid"
    [ "$(settings)" = "$before" ] || stop "terminal settings changed"
    tm send-keys -t kv 'echo abc' BSpace d Enter
    waitfor '^abd$'
}

#      name                            run     shell                          how
ttyrow "bash: started with &, then fg" jobctl  "bash --norc --noprofile -i"   amp
ttyrow "dash: started with &, then fg" jobctl  "dash -i"                      amp
ttyrow "bash: Ctrl-Z, bg, fg"          jobctl  "bash --norc --noprofile -i"   stop
ttyrow "dash: Ctrl-Z, bg, fg"          jobctl  "dash -i"                      stop

# Modes set at the shell while the program is stopped are the terminal's
# own once fg hands it back: the end gives back those.
newmodes() {
    session "dash -i" LANG=C.UTF-8 TERM=xterm
    local mid pid
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv C-z
    waitfor '^\$ ?$'
    tm send-keys -t kv 'stty -echoctl' Enter
    mid=$(settings)
    pid=$(progpid) || stop "no program"
    tm send-keys -t kv fg Enter
    waitbelow "^$prog\$" "^$question\$"
    tm send-keys -t kv C-d
    gone "$pid"
    [ "$(settings)" = "$mid" ] || stop "the modes set while it was stopped were not kept"
}
ttyrow "modes set while stopped, then fg" newmodes

# ===== an unknown terminal type =====
# No library's warning in the dialogue, which goes on as usual; a line
# longer than the window wraps as on a VT100, nothing stale after it.
unknown() {
    session "bash --norc --noprofile" LANG=C.UTF-8 TERM=kelvora-no-such-terminal
    run "$prog"
    waitfor "$question\$"
    tm send-keys -t kv '0 0 2' Enter
    waitfor "$ranking"
    # (From the program's line on: the shell may have complained above it.)
    ! tm capture-pane -p -t kv | grep -A 100 -F "$ $prog" | grep -q -i -E 'terminal|no entry|terminfo' ||
        stop "a warning about the terminal type"
    waitfor "$command\$"
    tm send-keys -t kv "$(printf 'abcdefghij%.0s' $(seq 20))"
    waitbelow "$command"'(abcdefghij){16}ab$' '^cdefghij(abcdefghij){3}$'
    for _ in $(seq 15); do tm send-keys -t kv BSpace; done
    tm send-keys -t kv Home x
    waitbelow "$command"'x(abcdefghij){16}a$' '^bcdefghij(abcdefghij)abcde$'
    tm send-keys -t kv C-e C-u C-d
    waitfor '^\$ ?$'
}
ttyrow "an unknown terminal type" unknown

finish "line editing ok"
