#!/bin/bash
# The Windows build at the edges of the system, under wine: a full disk, a
# closed output, a directory as input, a reader that goes away. One row per
# fault: the expected exit status, the one line expected on standard error
# (the system's text is wine's, and the line ends in CR LF), and the
# command, run by bash with pipefail.
# Wine ignores SIGPIPE for its processes, so a reader that goes away is a
# write error whatever the shell's setting. A closed standard input is not
# a row: wine puts its working directory on that descriptor, which makes it
# the directory row again.
# Expects WINEPREFIX set up and wineserver already running.
# usage: winfaults.sh PROGRAM.exe TRANSCRIPTS
set -u
prog=$1 tr=$2
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
big=$tr/size5-all.in      # 1.2 MB of output
export prog big
fails=0

row() {
    local name=$1 want=$2 err=$3 cmd=$4 got e
    bash -o pipefail -c "$cmd" 2> "$d/err"
    got=$?
    e=$(cat "$d/err")
    e=${e%$'\r'}
    if [ "$got" != "$want" ] || [ "$e" != "$err" ]; then
        echo "FAIL $name: status $got (want $want), stderr '$e' (want '$err')"
        fails=$((fails + 1))
        return
    fi
    echo "ok   $name"
}

#   name          status  standard error                              command
row full          1 "kelvora: write error: Disk full"             'wine $prog < $big > /dev/full'
row stdout-closed 1 "kelvora: write error: Invalid handle"        'wine $prog < $big >&-'
row stdin-dir     1 "kelvora: read error: Invalid function"       'wine $prog < / > /dev/null'
row pipe-gone     1 "kelvora: write error: Pipe not connected"    'wine $prog < $big | head -c 10 > /dev/null'
row pipe-endless  1 "kelvora: write error: Pipe not connected"    '{ printf "0 0 1\n"; yes . 2> /dev/null; } | timeout 20 wine $prog | head -c 10 > /dev/null'

[ "$fails" = 0 ] || exit 1
