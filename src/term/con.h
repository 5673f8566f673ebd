// SPDX-License-Identifier: GPL-3.0-or-later
// The console boundary: the only place that touches the process's streams.
// The dialogue writes GBK bytes and reads whitespace-separated GBK words;
// what a terminal needs (clearing, waiting for a key, another encoding) is
// handled here and nowhere else.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "io.h"

// ===== output =====
void put(std::string_view s);
void put(const char* s, size_t len);
void flush();                          // hand everything written so far to the console

// ===== input =====
// Read the next whitespace-separated word; false at end of input, after a
// failed read, or once output has failed. A word is kept up to wordcap
// bytes; a longer one comes back as wordcap + 1 bytes, the rest dropped,
// too long to be any answer or name.
constexpr size_t wordcap = 4096;
bool getword(std::string& w, ask a = ask::settings);

// ===== console commands =====
void cls();    // clear the console
void anykey();  // print a press-any-key line and wait for one key

// ===== binding =====
// Talk over plain streams, as over a pipe: no clearing, no key waits, raw
// bytes. This and the calls above are all the dialogue needs; the rest
// below belongs to the process's own console (open.cpp, term_*.cpp).
void conbind(std::istream& in, std::ostream& out);
// Whether the process's streams can speak the encoding named.
encfit conenc(const char* name);
// Talk over the process's standard input and output, terminals included,
// in the encoding named: null for a terminal's by the locale, and GBK on
// pipes and files.
void conopen(const char* enc = nullptr);
// Flush and give the terminal back as it was found. The exit status: 1,
// with the reason on standard error, if a read or write failed; else 0.
int conclose();
