// The console boundary: the only place that touches the process's streams.
// The dialogue writes GBK bytes and reads whitespace-separated GBK words;
// what a terminal needs (clearing, waiting for a key, another encoding) is
// handled here and nowhere else.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

// ===== output =====
void put(std::string_view s);
void put(const char* s, size_t len);
void flush();                          // hand everything written so far to the console

// ===== input =====
// Read the next whitespace-separated word; false at end of input.
bool getword(std::string& w);

// ===== console commands =====
void cls();    // clear the console
void anykey();  // print a press-any-key line and wait for one key

// ===== binding =====
// Talk over plain streams, as over a pipe: no clearing, no key waits, raw bytes.
void conbind(std::istream& in, std::ostream& out);
// Talk over the process's standard input and output, terminals included.
void conopen();
// Flush and give the terminal back as it was found.
void conclose();
