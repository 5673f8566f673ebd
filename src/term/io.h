// SPDX-License-Identifier: GPL-3.0-or-later
// What every part of the console boundary shares, below all of it: which
// question a read answers, and the record of the first read or write that
// failed.
#pragma once
#include <string>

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
