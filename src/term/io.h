// SPDX-License-Identifier: GPL-3.0-or-later
// What every part of the console boundary shares, below all of it: which
// question a read answers, whether an encoding can be spoken, and the
// record of the first read or write that failed.
#pragma once
#include <string>

// Whether the console can speak an encoding: yes; no such encoding; or
// known, but not one the dialogue can go through, as it changes ASCII
// (UTF-16, UTF-32, EBCDIC) or keeps a shift state (ISO-2022).
enum class encfit { yes, unknown, unfit };

// Which question a word answers: where a terminal keeps a history of
// lines, each kind has its own, and only commands complete words.
enum class ask { settings, command };

// The first read or write on the process's streams that failed: what
// failed ("read error" or "write error") and the system's reason. From
// then on output is dropped and input reads as ended.
struct iofault {
    const char* what = nullptr;
    std::string why;
};
extern iofault fault;
void failed(const char* what, const std::string& why);  // the first one stays
