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
