#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Render the manual page as a UTF-8 page with every warning on; it must
# format without a single message.
# usage: manpage.sh (from the directory that holds kelvora.1)
out=$(groff -k -Tutf8 -man -ww -z kelvora.1 2>&1)
status=$?
[ -n "$out" ] && printf '%s\n' "$out"
[ "$status" -eq 0 ] && [ -z "$out" ] && exit 0
echo "groff: exit status $status, or the output above"
exit 1
