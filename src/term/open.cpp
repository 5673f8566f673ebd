// SPDX-License-Identifier: GPL-3.0-or-later
// The process's own streams bound to the console boundary: the part of it
// that needs the system's console, kept apart from the bound streams.
#include <istream>
#include <ostream>

#include "term/console.h"
#include "term/enc.h"
#include "term/term.h"

encfit conenc(const char* name) { return encusable(name); }

void conopen(const char* enc, const std::vector<std::string>& words) {
    static const termops sys = {termask, termclear, termkey, termeof, termclose};
    std::istream* i;
    std::ostream* o;
    bool t = termopen(i, o, enc, words);
    conbind(*i, *o);
    conlive(sys, t);
}
