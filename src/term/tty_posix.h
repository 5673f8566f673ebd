// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX console's shared state, and what its files ask of one another:
// term_posix.cpp (descriptors and stream buffers), tty_posix.cpp (terminal
// modes, signals and the key wait) and the line editor (edit.h).
#pragma once
#include <csignal>
#include <cstddef>
#include <sys/types.h>
#include <termios.h>

enum class keyenc { single, utf8, gbk };  // how many bytes a typed character takes
enum { plain = 0, keywait = 1, editing = 2 };  // what the terminal is taken for

// The terminal. The signal handlers read and write the fields marked so.
struct ttystate {
    bool in = false, out = false;  // standard input / output is a terminal
    bool dumb = false;             // it takes no escape sequences
    keyenc kenc = keyenc::single;  // of typed characters
    struct termios found;          // as found when it was last taken
    struct termios taken;          // as the program set it (handlers)
    volatile sig_atomic_t mode = plain;  // (handlers)
    volatile sig_atomic_t changed = 0;   // it differs from found (handlers)
    volatile sig_atomic_t stopped = 0;   // stopped and continued while taken (handlers)
    volatile sig_atomic_t resized = 0;   // the window changed size (handlers)
};
extern ttystate tt;

// ===== tty_posix.cpp =====
// Install the signal handlers that give the terminal back, once, where
// both ends are a terminal.
void ttyhandlers();
// Take the terminal for mode m, remembering it as found; false if it is
// no terminal after all. ttytook() records what the taker set.
bool ttytake(int m);
void ttytook();
// Give the terminal back as found (also from handlers), and forget the mode.
void ttyleave();
// Wait for one key. False if the program was stopped and continued before
// one came: the caller shows its line again and waits anew.
bool ttykey();

// ===== descriptors (term_posix.cpp) =====
// Read what fd has, up to n bytes: the count, 0 at end of input, -1 after
// an error (recorded).
ssize_t readsome(int fd, char* p, size_t n);
