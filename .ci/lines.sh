# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two lines, as a new user copies them: the first line indented
# four spaces that ends in ./build/kelvora, and the first such line that runs
# ctest. Sourced by .ci/run and .ci/fresh, from the project's top.
run_line=$(sed -n 's/^    \(.*\.\/build\/kelvora\)$/\1/p' README.md | head -n1)
test_line=$(sed -n 's/^    \(.*ctest.*\)$/\1/p' README.md | head -n1)
if [ -z "$run_line" ] || [ -z "$test_line" ]; then
    echo "the README's run or test line is not there"
    exit 1
fi
# What the run line is given to type: a pass of builds of two items.
answers='0 0 2\n'
