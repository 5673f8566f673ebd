// SPDX-License-Identifier: GPL-3.0-or-later
// Line editing on terminals (GNU Readline): a history for each kind of
// question, completion of item names at the command prompt, and editing
// that knows multibyte characters. Works in UTF-8 only; the console
// boundary converts typed lines. Used by term_posix.cpp. The build picks
// edit.cpp where Readline is there (KV_READLINE); without it, lines are
// read plain.
#pragma once
#include <string>
#include <vector>

#include "streams/streams.h"

#ifdef KV_READLINE
// Whether lines can be edited here: the terminal's encoding is UTF-8 and
// LC_CTYPE can be set to a UTF-8 locale. words (GBK) are what Tab
// completes to at the command prompt.
bool editable(const std::vector<std::string>& words);
// Read one line at the terminal after the prompt (GBK); the line comes in
// UTF-8 with its line end. False at end of input.
bool editline(const std::string& prompt, ask a, std::string& line);
// Forget the editor, if it was started.
void editclose();
#else
inline bool editable(const std::vector<std::string>&) { return false; }
inline bool editline(const std::string&, ask, std::string&) { return false; }
inline void editclose() {}
#endif
