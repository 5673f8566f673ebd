// SPDX-License-Identifier: GPL-3.0-or-later
// The page has no console of its own: the dialogue only ever talks over
// streams bound by the entry, as over a pipe, so nothing here is called.
#include "term.h"

int termenc(const char*) { return 1; }
bool termopen(std::istream*&, std::ostream*&, const char*) { return false; }
void termask(ask) {}
void termwords(const std::vector<std::string_view>&) {}
void termclear() {}
void termkey() {}
void termeof() {}
void termclose() {}
