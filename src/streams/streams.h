// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogue's streams: the only way the dialogue reaches the process's
// input and output. The dialogue writes GBK bytes and reads
// whitespace-separated GBK words; what a terminal needs (clearing, waiting
// for a key, another encoding) is handed to the system's console through
// termops (termops.h) and is nowhere else.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

// Which question a word answers, a setting's value or a command: where a
// terminal keeps a history of lines, each kind has its own, and only
// commands complete words.
enum class ask { value, command };

// ===== output =====
void put(std::string_view s);
void put(const char* s, size_t len);
void flush();                          // hand everything written so far to the console

// ===== input =====
// What separates words: the space and the control characters \t to \r.
inline bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Read the next whitespace-separated word; false at end of input, after a
// failed read, or once output has failed. A word is kept up to wordcap
// bytes; a longer one comes back as wordcap + 1 bytes, the rest dropped,
// too long to be any answer or name.
constexpr size_t wordcap = 4096;
bool getword(std::string& w, ask a = ask::value);

// ===== console commands =====
void cls();    // clear the console
void anykey();  // print a press-any-key line and wait for one key

// ===== faults =====
// The first read or write on the process's streams that failed: what
// failed ("read error" or "write error") and the system's reason. From
// then on output is dropped and input reads as ended.
struct iofault {
    const char* what = nullptr;
    std::string why;
};
extern iofault fault;
void failed(const char* what, const std::string& why);  // the first one stays

// ===== binding =====
// Talk over plain streams, as over a pipe: no clearing, no key waits, raw
// bytes. This and the calls above are all the dialogue needs; the
// process's own console is bound by conopen (term/console.h). The web
// page's build has no iostreams: it talks over memory alone.
#ifndef __EMSCRIPTEN__
void conbind(std::istream& in, std::ostream& out);
#endif
// Talk over bytes in memory, as over a pipe: words from in, whose bytes
// must outlive the binding, and output appended to out.
void conbind(std::string_view in, std::string& out);
// Flush and give the console back as it was found. The exit status: 1,
// with the reason on standard error, if a read or write failed; else 0.
int conclose();
