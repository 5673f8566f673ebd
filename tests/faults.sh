#!/bin/bash
# The program at the edges of the system: full disks, closed descriptors,
# readers that go away, non-blocking pipes, words without end. One row per
# fault: the expected exit status, the one line expected on standard error
# (or none), the peak memory allowed in KiB (0: not measured; else $mon
# measures the command after it), and the command, run by bash with pipefail.
# usage: faults.sh PROGRAM NONBLOCK TRANSCRIPTS [nomem]
#   nomem: skip the memory limits (sanitizer builds map large shadows).
set -u
prog=$1 nb=$2 tr=$3 mem=${4:-mem}
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
big=$tr/size5-all.in      # 1.2 MB of output
bigsum=$(cut -d' ' -f1 "$tr/size5-all.sha256")
export prog nb tr big bigsum
fails=0

row() {
    local name=$1 want=$2 err=$3 kib=$4 cmd=$5 got e mon=
    if [ "$kib" != 0 ]; then
        if [ "$mem" = nomem ]; then
            echo "skip $name: no memory limit in this build"
            return
        fi
        mon="/usr/bin/time -f %M -o $d/kib"
    fi
    mon=${mon:-} bash -o pipefail -c "$cmd" 2> "$d/err"
    got=$?
    e=$(cat "$d/err")
    if [ "$got" != "$want" ] || [ "$e" != "$err" ]; then
        echo "FAIL $name: status $got (want $want), stderr '$e' (want '$err')"
        fails=$((fails + 1))
        return
    fi
    if [ "$kib" != 0 ]; then
        local peak
        peak=$(grep -v '^Command' "$d/kib" | tail -n1)
        if ! [ "$peak" -le "$kib" ] 2>/dev/null; then
            echo "FAIL $name: peak memory $peak KiB, at most $kib"
            fails=$((fails + 1))
            return
        fi
        echo "ok   $name (peak $peak KiB)"
        return
    fi
    echo "ok   $name"
}

#   name            status  standard error                                   KiB    command
row full            1 "kelvora: write error: No space left on device"   0 '$prog < $big > /dev/full'
row stdout-closed   1 "kelvora: write error: Bad file descriptor"       0 '$prog < $big >&-'
row stdin-closed    1 "kelvora: read error: Bad file descriptor"        0 '$prog <&- > /dev/null'
row stdin-dir       1 "kelvora: read error: Is a directory"             0 '$prog < / > /dev/null'
row pipe-ignored    1 "kelvora: write error: Broken pipe"               0 'trap "" PIPE; $prog < $big | head -c 10 > /dev/null'
row pipe-endless    1 "kelvora: write error: Broken pipe"               0 'trap "" PIPE; { printf "0 0 1\n"; yes . 2> /dev/null; } | timeout 20 $prog | head -c 10 > /dev/null'
row pipe-default    141 ""                                              0 '$prog < $big | head -c 10 > /dev/null'
row stdout-nonblock 0 ""                                                0 '$nb 1 $prog < $big | { sleep 0.3; sha256sum; } | grep -q "^$bigsum "'
row stdin-nonblock  0 ""                                                0 '{ sleep 0.3; cat $tr/show-all.in; } | $nb 0 $prog | cmp -s - $tr/show-all.out'
row word-50mb       0 ""                                            16384 'head -c 50000000 /dev/zero | $mon $prog > /dev/null'
row dev-zero        124 ""                                          16384 '$mon timeout 2 $prog < /dev/zero > /dev/null'

[ "$fails" = 0 ] || exit 1
