// SPDX-License-Identifier: GPL-3.0-or-later
// The process's own console, bound to the dialogue's streams: choosing its
// encoding, opening it and nothing else. The program's main calls these;
// the dialogue never does.
#pragma once
#include <string>
#include <vector>

// Whether the console can speak an encoding: yes; no such encoding; or
// known, but not one the dialogue can go through, as it changes ASCII
// (UTF-16, UTF-32, EBCDIC) or keeps a shift state (ISO-2022).
enum class encfit { yes, unknown, unfit };

// Whether the process's streams can speak the encoding named.
encfit conenc(const char* name);
// Talk over the process's standard input and output, terminals included,
// in the encoding named: null for a terminal's by the locale, and GBK on
// pipes and files. words (GBK) are what a line editor may complete a
// command to. conclose (streams/streams.h) gives them back.
void conopen(const char* enc, const std::vector<std::string>& words);
