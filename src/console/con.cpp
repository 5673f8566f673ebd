#include "con.h"

#include <cstring>
#include <iostream>
#include <ostream>

#include "format.h"
#include "term.h"

// ===== state =====

static std::istream* in;   // where words come from
static std::ostream* out;  // where bytes go
static bool tty;           // both ends are an interactive console

static char ob[1 << 16];   // pending output
static size_t on;          // bytes pending in ob

// ===== output =====

void flush() {
    if (on) out->write(ob, (std::streamsize)on);
    on = 0;
    out->flush();
}

void put(const char* s, size_t len) {
    while (len) {
        if (on == sizeof ob) {
            out->write(ob, (std::streamsize)on);
            on = 0;
        }
        size_t c = sizeof ob - on < len ? sizeof ob - on : len;
        std::memcpy(ob + on, s, c);
        on += c;
        s += c;
        len -= c;
    }
}

void put(std::string_view s) { put(s.data(), s.size()); }

// ===== input =====

static bool space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A terminal reports end of input once per Ctrl-D: look at it only once.
bool getword(std::string& w) {
    flush();
    w.clear();
    std::streambuf* sb = in->rdbuf();
    int c;
    while ((c = sb->sgetc()) != EOF && space(c)) sb->sbumpc();
    while (c != EOF && !space(c)) {
        w.push_back((char)c);
        c = sb->snextc();
    }
    if (w.empty() && tty) termeof();
    return !w.empty();
}

// ===== console commands =====

void cls() {
    if (!tty) return;
    flush();
    termclear();
}

void anykey() {
    if (!tty) return;
    flush();
    termkey();
}

// ===== binding =====

void conbind(std::istream& i, std::ostream& o) {
    in = &i;
    out = &o;
    on = 0;
    setgeneral();
    tty = false;
}

void conopen() {
    std::istream* i;
    std::ostream* o;
    bool t = termopen(i, o);
    conbind(*i, *o);
    tty = t;
}

void conclose() {
    flush();
    termclose();
}
