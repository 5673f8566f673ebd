#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rows' commands are single-quoted for check's bash -c to expand.
# shellcheck disable=SC2016
# The program at the edges of the system: full disks, closed descriptors,
# readers that go away, non-blocking pipes, words without end. One row per
# fault: the expected exit status, the one line expected on standard error
# (or none), and the command, run by bash with pipefail. A memory row also
# has the peak memory allowed in KiB; $mon measures the command after it.
# usage: faults.sh PROGRAM NONBLOCK TRANSCRIPTS [nomem]
#   nomem: skip the memory limits (sanitizer builds map large shadows).
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
prog=$1 nb=$2 tr=$3 mem=${4:-mem}
big=$tr/size5-all.in      # 1.2 MB of output
bigsum=$(cut -d' ' -f1 "$tr/size5-all.sha256")
export prog nb tr big bigsum

# memrow NAME STATUS ERR KIB COMMAND: a row whose command, run under $mon,
# may take at most KIB KiB at its peak.
memrow() {
    local name=$1 kib=$4 peak
    if [ "$mem" = nomem ]; then
        echo "skip $name: no memory limit in this build"
        return
    fi
    mon="/usr/bin/time -f %M -o $tmp/kib" check "$1" "$2" "$3" "$5" || return
    peak=$(grep -v '^Command' "$tmp/kib" | tail -n1)
    if ! [ "$peak" -le "$kib" ] 2>/dev/null; then
        fail "$name: peak memory $peak KiB, at most $kib"
        return
    fi
    echo "ok   $name (peak $peak KiB)"
}

#      name            status  standard error                                   command
row    full            1 "kelvora: write error: No space left on device"   '$prog < $big > /dev/full'
row    stdout-closed   1 "kelvora: write error: Bad file descriptor"       '$prog < $big >&-'
row    stdin-closed    1 "kelvora: read error: Bad file descriptor"        '$prog <&- > /dev/null'
row    stdin-dir       1 "kelvora: read error: Is a directory"             '$prog < / > /dev/null'
row    pipe-ignored    1 "kelvora: write error: Broken pipe"               'trap "" PIPE; $prog < $big | head -c 10 > /dev/null'
row    pipe-endless    1 "kelvora: write error: Broken pipe"               'trap "" PIPE; { printf "0 0 1\n"; yes . 2> /dev/null; } | timeout 20 $prog | head -c 10 > /dev/null'
row    pipe-default    141 ""                                              '$prog < $big | head -c 10 > /dev/null'
row    stdout-nonblock 0 ""                                                '$nb 1 $prog < $big | { sleep 0.3; sha256sum; } | grep -q "^$bigsum "'
row    stdin-nonblock  0 ""                                                '{ sleep 0.3; cat $tr/show-all.in; } | $nb 0 $prog | cmp -s - $tr/show-all.out'
#      name            status  standard error   KiB    command
memrow word-50mb       0 ""                     16384  'head -c 50000000 /dev/zero | $mon $prog > /dev/null'
memrow dev-zero        124 ""                   16384  '$mon timeout 2 $prog < /dev/zero > /dev/null'

finish "fault rows ok"
