# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The README's lines, as a new user copies them: the first line indented
# four spaces that ends in ./build/kelvora, the first such line that runs
# ctest, and the indented lines of the section "Install", one a line.
# Sourced by .ci/run and .ci/fresh, from the project's top.
run_line=$(sed -n 's/^    \(.*\.\/build\/kelvora\)$/\1/p' README.md | head -n1)
test_line=$(sed -n 's/^    \(.*ctest.*\)$/\1/p' README.md | head -n1)
install_lines=$(sed -n '/^## Install$/,/^## /s/^    \(.*\)$/\1/p' README.md)
if [ -z "$run_line" ] || [ -z "$test_line" ] || [ -z "$install_lines" ]; then
    echo "the README's run, test or install lines are not there"
    exit 1
fi
# What the run line is given to type: a pass of builds of two items.
# shellcheck disable=SC2034  # read by the scripts that source this
answers=$'0 0 2\n'
