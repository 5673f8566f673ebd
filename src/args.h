// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the options a user types before the dialogue starts.
#pragma once

// What the command line asks for, beyond --help and --version.
struct options {
    const char* enc = nullptr;    // -e NAME: encoding of standard input and output; null: the default
    const char* items = nullptr;  // --items FILE: the item file; null: the compiled-in items
    bool list = false;            // --list-items: print the items in force instead of the dialogue
};

// Read the command line. Answers --help and --version itself, and reports
// usage errors on standard error, an encoding the console can't speak
// among them. Returns -1 when the program is to go on, as o says;
// otherwise the exit status.
int args(int argc, char** argv, options& o);
