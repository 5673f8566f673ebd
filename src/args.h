// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the options a user types before the dialogue starts.
#pragma once

// Read the command line. Answers --help and --version itself, and reports
// usage errors on standard error, an encoding the console can't speak
// among them. Returns -1 when the dialogue is to run,
// otherwise the exit status; enc gets the name given to -e, if any.
int args(int argc, char** argv, const char*& enc);
