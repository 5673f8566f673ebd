# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the benchmark scripts share, which source this file: the check of
# what they need, and wall-time measurement.

# needs ME USAGE PROGRAM TOOL...: the script ME goes on only where each
# TOOL (valgrind, time) is there and PROGRAM is a program to run; else it
# says what is missing (status 1) or how it is used (status 2).
needs() {
    local me=$1 usage=$2 prog=$3 tool miss=()
    shift 3
    for tool; do
        case $tool in
        valgrind) command -v valgrind >/dev/null || miss+=("valgrind (Debian package valgrind)") ;;
        time) [ -x /usr/bin/time ] || miss+=("/usr/bin/time (Debian package time)") ;;
        esac
    done
    if [ ${#miss[@]} -gt 0 ]; then
        echo "$me: missing ${miss[*]}; ./deps --bench installs them" >&2
        exit 1
    fi
    if [ -z "$prog" ] || [ ! -x "$prog" ]; then
        echo "usage: $usage" >&2
        exit 2
    fi
}

# The middle one of the numbers read, one a line.
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# race RUNS A B: run the commands (shell functions, say) A and B one after
# the other, RUNS times each, so that a change of load hits both alike.
# Prints the median wall time of each, in microseconds: A's, then B's.
# The commands see the caller's variables; the names here are its own.
race() {
    local race_n=$1 race_a=$2 race_b=$3 race_r race_s race_e race_ta=() race_tb=()
    for ((race_r = 0; race_r < race_n; race_r++)); do
        race_s=$EPOCHREALTIME
        "$race_a"
        race_e=$EPOCHREALTIME
        race_ta+=($((10#${race_e/./} - 10#${race_s/./})))
        race_s=$EPOCHREALTIME
        "$race_b"
        race_e=$EPOCHREALTIME
        race_tb+=($((10#${race_e/./} - 10#${race_s/./})))
    done
    echo "$(printf '%s\n' "${race_ta[@]}" | median) $(printf '%s\n' "${race_tb[@]}" | median)"
}
