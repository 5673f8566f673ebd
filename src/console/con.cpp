#include "con.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <ostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#endif

// ===== state =====

static std::istream* in;   // where words come from
static std::ostream* out;  // where bytes go
static bool fixd;          // floating point in fixed notation from now on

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

char* fmtint(char* p, long long v) { return std::to_chars(p, p + numlen, v).ptr; }

char* fmtflt(char* p, double v, int prec) {
    auto f = fixd ? std::chars_format::fixed : std::chars_format::general;
    return std::to_chars(p, p + numlen, v, f, prec).ptr;
}

void setfixed() { fixd = true; }

// ===== input =====

bool getword(std::string& w) {
    flush();
    w.clear();
    std::streambuf* sb = in->rdbuf();
    int c;
    while ((c = sb->sgetc()) != EOF && std::strchr(" \t\n\v\f\r", c) && c) sb->sbumpc();
    while ((c = sb->sgetc()) != EOF && !(c && std::strchr(" \t\n\v\f\r", c))) {
        w.push_back((char)c);
        sb->sbumpc();
    }
    return !w.empty();
}

// ===== console commands =====

void cls() {}
void anykey() {}

// ===== binding =====

void conbind(std::istream& i, std::ostream& o) {
    in = &i;
    out = &o;
    on = 0;
    fixd = false;
}

void conopen() {
#ifdef _WIN32
    // Pipes and files carry the GBK bytes as they are: the C runtime's text
    // mode would write CR LF for every line end and stop reading at ^Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    conbind(std::cin, std::cout);
}

void conclose() { flush(); }
