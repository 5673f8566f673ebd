// SPDX-License-Identifier: GPL-3.0-or-later
#include "streams/streams.h"

#include <cstdio>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <istream>
#include <ostream>
#endif

#include "streams/termops.h"

// ===== state =====

// The ends are a pair of streams or, where mout is set, memory.
#ifndef __EMSCRIPTEN__
static std::istream* in;   // where words come from
static std::ostream* out;  // where bytes go
#endif
static std::string* mout;  // where bytes go in memory
static bool tty;           // both ends are an interactive console
static const termops* sys; // the process's own console, while its streams are bound; else null

// Bytes in memory, read as a stream buffer is read.
struct membuf {
    const char* p;  // the next byte
    const char* e;  // the end
    int sgetc() const { return p < e ? (unsigned char)*p : EOF; }
    void sbumpc() { p += p < e; }
    int snextc() {
        sbumpc();
        return sgetc();
    }
};
static membuf mem;         // where words come from in memory

static char pend[1 << 16]; // output not handed on yet
static size_t pn;          // bytes in pend

// ===== output =====

// n bytes at s handed to the output's end.
static void hand(const char* s, size_t n) {
#ifndef __EMSCRIPTEN__
    if (!mout) {
        out->write(s, (std::streamsize)n);
        return;
    }
#endif
    mout->append(s, n);
}

void flush() {
    if (pn) hand(pend, pn);
    pn = 0;
#ifndef __EMSCRIPTEN__
    if (!mout) out->flush();
#endif
}

void put(const char* s, size_t len) {
    while (len) {
        if (pn == sizeof pend) {
            hand(pend, pn);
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

// The next word from the buffer b, read as a stream buffer (sgetc, sbumpc,
// snextc), into w. A word longer than wordcap keeps wordcap + 1 bytes, and
// the rest of it is read and dropped.
template <class B>
static void readword(B& b, std::string& w) {
    int c;
    while ((c = b.sgetc()) != EOF && blank(c)) b.sbumpc();
    while (c != EOF && !blank(c)) {
        if (w.size() <= wordcap) w.push_back((char)c);
        c = b.snextc();
    }
}

// The next word from the input's end into w.
static void nextword(std::string& w) {
#ifndef __EMSCRIPTEN__
    if (!mout) {
        readword(*in->rdbuf(), w);
        return;
    }
#endif
    readword(mem, w);
}

// Whether output still goes anywhere: a stream that failed takes nothing
// more (memory always takes it).
static bool writing() {
#ifndef __EMSCRIPTEN__
    if (!mout) return (bool)*out;
#endif
    return true;
}

// A terminal reports end of input once per Ctrl-D: look at it only once.
// Once output has failed nothing more is read.
bool getword(std::string& w, ask a) {
    flush();
    w.clear();
    if (fault.what || !writing()) return false;
    if (sys) sys->ask(a);
    nextword(w);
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

#ifndef __EMSCRIPTEN__
void conbind(std::istream& i, std::ostream& o) {
    in = &i;
    out = &o;
    mout = nullptr;
    pn = 0;
    tty = false;
    sys = nullptr;
    fault = iofault();
}
#endif

void conbind(std::string_view i, std::string& o) {
    mem.p = i.data();
    mem.e = i.data() + i.size();
    mout = &o;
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
