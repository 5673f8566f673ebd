// SPDX-License-Identifier: GPL-3.0-or-later
// What the process's own console adds to plain streams: checked reads and
// writes on its descriptors, another character encoding, a way to clear
// the screen and a way to wait for one key. One implementation per system
// (term_posix.cpp, term_win.cpp); used only by the console boundary, and
// reached from the dialogue's streams only through termops, so that
// those link without any of it.
#pragma once
#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

#include "streams/termops.h"

// Standard output as a stream buffer that hands every block straight to
// send(): the boundary above buffers already.
class sendbuf : public std::streambuf {
public:
    virtual bool send(const char* s, size_t n) = 0;  // false once anything has failed

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return send(s, (size_t)n) ? n : 0;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        char ch = (char)c;
        return send(&ch, 1) ? c : traits_type::eof();
    }
};

// Set up the process's standard streams. in and out get the streams to use
// (converting to and from GBK where they speak another encoding: enc, or
// without it a terminal's by the locale); the result tells whether both
// ends are an interactive console, where clearing and key waits make sense.
bool termopen(std::istream*& in, std::ostream*& out, const char* enc, const std::vector<std::string>& words);
// The system's termops, one each (see there).
void termask(ask a);
void termclear();
void termkey();
void termeof();
void termclose();
