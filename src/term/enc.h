// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding names, and whether the console can speak an encoding: the same
// rules on every system, on top of the system's own conversion (iconv on
// POSIX, code pages on Windows).
#pragma once
#include <string>

#include "term/console.h"

// An encoding name without case, '-' or '_': "utf8" and "UTF-8" alike.
std::string encnorm(const std::string& name);
// The names of encodings whose bytes are the program's own: GBK and the
// encodings that include it or that it includes.
bool gbkname(const std::string& name);
bool utf8name(const std::string& name);
// Whether the console can speak the encoding named (see encfit in term/console.h).
encfit encusable(const char* name);

// ===== the system's part (conv.cpp, term_win.cpp) =====
// Whether the system converts GBK to and from the encoding named.
bool syshas(const char* name);
// Convert s whole, from GBK to the encoding named (out) or back; false if
// the system fails on it.
bool sysrecode(const char* name, bool out, const std::string& s, std::string& r);
