#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rows' commands are single-quoted for check's bash -c to expand.
# shellcheck disable=SC2016
# The Windows build at the edges of the system, under wine: a full disk, a
# closed output, a directory as input, a reader that goes away. One row per
# fault: the expected exit status, the one line expected on standard error
# (the system's text is wine's), and the command, run by bash with pipefail.
# Wine ignores SIGPIPE for its processes, so a reader that goes away is a
# write error whatever the shell's setting. A closed standard input is not
# a row: wine puts its working directory on that descriptor, which makes it
# the directory row again.
# Expects WINEPREFIX set up and wineserver already running.
# usage: winfaults.sh PROGRAM.exe TRANSCRIPTS
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
prog=$1 tr=$2
big=$tr/size5-all.in      # 1.2 MB of output
export prog big

#   name          status  standard error                              command
row full          1 "kelvora: write error: Disk full"             'wine $prog < $big > /dev/full'
row stdout-closed 1 "kelvora: write error: Invalid handle"        'wine $prog < $big >&-'
row stdin-dir     1 "kelvora: read error: Invalid function"       'wine $prog < / > /dev/null'
row pipe-gone     1 "kelvora: write error: Pipe not connected"    'wine $prog < $big | head -c 10 > /dev/null'
row pipe-endless  1 "kelvora: write error: Pipe not connected"    '{ printf "0 0 1\n"; yes . 2> /dev/null; } | timeout 20 wine $prog | head -c 10 > /dev/null'

finish "fault rows ok"
