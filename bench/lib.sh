# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Wall-time measurement for the benchmark scripts, which source this file.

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
