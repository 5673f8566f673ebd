// Line editing on terminals (libedit): history, completion of the words a
// command may be, and editing that knows multibyte characters. Works in
// UTF-8 only; the console boundary converts. Used by term_posix.cpp, in
// builds that have libedit (KV_LIBEDIT).
#pragma once
#include <string>
#include <vector>

#include "io.h"

// Read one line at the terminal after the prompt (UTF-8); the line comes
// with its line end. False at end of input, or after an error (recorded).
bool editline(const std::string& prompt, ask a, std::string& line);
// The words a command completes to (UTF-8).
void editwords(const std::vector<std::string>& w);
// Forget the editor, if it was started.
void editclose();
