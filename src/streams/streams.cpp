// SPDX-License-Identifier: GPL-3.0-or-later
#include "streams/streams.h"

#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "streams/termops.h"

// ===== state =====

static std::istream* in;   // where words come from
static std::ostream* out;  // where bytes go
static bool tty;           // both ends are an interactive console
static const termops* sys; // the process's own console, while its streams are bound; else null

static char pend[1 << 16]; // output not handed on yet
static size_t pn;          // bytes in pend

// ===== output =====

void flush() {
    if (pn) out->write(pend, (std::streamsize)pn);
    pn = 0;
    out->flush();
}

void put(const char* s, size_t len) {
    while (len) {
        if (pn == sizeof pend) {
            out->write(pend, (std::streamsize)pn);
            pn = 0;
        }
        size_t c = sizeof pend - pn < len ? sizeof pend - pn : len;
        std::memcpy(pend + pn, s, c);
        pn += c;
        s += c;
        len -= c;
    }
}

void put(std::string_view s) { put(s.data(), s.size()); }

// ===== input =====

// A terminal reports end of input once per Ctrl-D: look at it only once.
// Once output has failed nothing more is read. A word longer than wordcap
// keeps wordcap + 1 bytes, and the rest of it is read and dropped.
bool getword(std::string& w, ask a) {
    flush();
    w.clear();
    if (fault.what || !*out) return false;
    if (sys) sys->ask(a);
    std::streambuf* sb = in->rdbuf();
    int c;
    while ((c = sb->sgetc()) != EOF && blank(c)) sb->sbumpc();
    while (c != EOF && !blank(c)) {
        if (w.size() <= wordcap) w.push_back((char)c);
        c = sb->snextc();
    }
    if (w.empty() && sys && !fault.what) sys->eof();
    return !w.empty();
}

// ===== console commands =====

void cls() {
    if (!tty) return;
    flush();
    sys->clear();
}

void anykey() {
    if (!tty) return;
    flush();
    sys->key();
}

// ===== binding =====

iofault fault;

void failed(const char* what, const std::string& why) {
    if (fault.what) return;
    fault.what = what;
    fault.why = why;
}

void conbind(std::istream& i, std::ostream& o) {
    in = &i;
    out = &o;
    pn = 0;
    tty = false;
    sys = nullptr;
    fault = iofault();
}

void conlive(const termops& t, bool console) {
    sys = &t;
    tty = console;
}

int conclose() {
    flush();
    if (sys) sys->close();
    if (!fault.what) return 0;
    std::fprintf(stderr, "kelvora: %s: %s\n", fault.what, fault.why.c_str());
    return 1;
}
