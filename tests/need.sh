#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test that needs tools beyond the build's, where they are all there.
# Where one is missing the test is skipped, not failed: status 77, which
# ctest counts as a skip, and a line naming the package that brings it.
# usage: need.sh TOOL=PACKAGE... -- COMMAND [ARG...]
#   TOOL: a command looked up on PATH, or an absolute path that exists.
missing=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    tool=${1%%=*} pkg=${1#*=}
    shift
    case $tool in
    /*) [ -e "$tool" ] && continue ;;
    *) command -v "$tool" >/dev/null 2>&1 && continue ;;
    esac
    missing="${missing:+$missing, }$tool (Debian package $pkg)"
done
if [ $# -eq 0 ]; then
    echo "usage: need.sh TOOL=PACKAGE... -- COMMAND [ARG...]" >&2
    exit 2
fi
shift
if [ -n "$missing" ]; then
    echo "skipped: missing $missing; ./deps --test installs what every test needs"
    exit 77
fi
exec "$@"
