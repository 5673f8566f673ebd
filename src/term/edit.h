// SPDX-License-Identifier: GPL-3.0-or-later
// Line editing on terminals (GNU Readline): a history for each kind of
// question, completion of item names at the command prompt, and editing
// that knows multibyte characters, in the terminal's own encoding where
// the C library has a locale for it (else in UTF-8 on a UTF-8 terminal);
// the console boundary converts typed lines. Used by term_posix.cpp. The
// build picks edit.cpp where Readline is there (KV_READLINE); without it,
// lines are read plain.
#pragma once
#include <string>
#include <vector>

#include "streams/streams.h"

#ifdef KV_READLINE
// Whether lines can be edited here, on a terminal in encoding cs (an
// iconv name, or "" for GBK's kin): LC_CTYPE is a locale of cs, or cs is
// UTF-8 and LC_CTYPE can be set to a UTF-8 locale. words (GBK) are what
// Tab completes to at the command prompt.
bool editable(const std::vector<std::string>& words, const std::string& cs);
// Read one line at the terminal after the prompt (GBK); the line comes in
// the terminal's encoding with its line end. False at end of input.
bool editline(const std::string& prompt, ask a, std::string& line);
// Forget the editor, if it was started.
void editclose();
#else
inline bool editable(const std::vector<std::string>&, const std::string&) { return false; }
inline bool editline(const std::string&, ask, std::string&) { return false; }
inline void editclose() {}
#endif
