#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Feed a recorded dialogue to the program and compare what it prints, byte
# for byte, with the expected output (CASE.out, or CASE.sha256 for a long one).
# usage: transcript.sh CASE PROGRAM [RUNNER...]
set -u
case=$1 prog=$2
shift 2
got=$(mktemp) || exit 1
trap 'rm -f "$got"' EXIT
"$@" "$prog" < "$case.in" > "$got"
status=$?
if [ "$status" -ne 0 ]; then
    echo "exit status $status, expected 0"
    exit 1
fi
if [ -f "$case.sha256" ]; then
    want=$(cut -d' ' -f1 "$case.sha256")
    have=$(sha256sum "$got" | cut -d' ' -f1)
    [ "$want" = "$have" ] && exit 0
    echo "output checksum $have, expected $want"
    exit 1
fi
cmp "$case.out" "$got" && exit 0
diff "$case.out" "$got" | head -20
exit 1
