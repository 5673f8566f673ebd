// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX console's shared state, and what its files ask of one another:
// term_posix.cpp (descriptors and stream buffers), tty_posix.cpp (terminal
// modes, signals, typed characters and the key wait) and the line editor
// (edit.h; its histories in history.cpp, its typed keys in keys.cpp).
#pragma once
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <termios.h>

enum class keyenc { single, utf8, gbk };  // how many bytes a typed character takes

// The terminal. The signal handlers read and write the fields marked so.
struct ttystate {
    bool in = false, out = false;  // standard input / output is a terminal
    bool dumb = false;             // it takes no escape sequences
    bool quiet = false;            // between reads it stays taken, echo off (with the line editor)
    keyenc kenc = keyenc::single;  // of typed characters
    std::string ahead;             // bytes read before their time: the next read takes them first
    struct termios found;          // as found when it was taken (handlers)
    struct termios taken;          // as the program set it last (handlers)
    char on[64] = "", off[64] = "";  // escapes that turn the line editor's modes on, off (handlers)
    volatile sig_atomic_t held = 0;     // taken, and found to be given back (handlers)
    volatile sig_atomic_t changed = 0;  // set to taken now (handlers)
    volatile sig_atomic_t modes = 0;    // the line editor's modes are on (handlers)
    volatile sig_atomic_t stopped = 0;  // stopped and continued while held (handlers)
    volatile sig_atomic_t resized = 0;  // the window changed size (handlers)
    volatile sig_atomic_t conts = 0;    // continued this many times (handlers)
};
extern ttystate tt;

// ===== tty_posix.cpp =====
// Install the signal handlers that give the terminal back, once, where
// both ends are a terminal.
void ttyhandlers();
// Take the terminal, remembering it as found, unless it is held already;
// false if it is no terminal after all. Its modes are read in the
// foreground only (ttyfore).
bool ttyhold();
// Wait until the program's process group has the terminal fd, as programs
// that use the terminal do: stopped by SIGTTOU until a shell continues it
// in the foreground. At once where fd is no terminal of the process's, or
// where nothing can stop it (SIGTTOU ignored, an orphaned process group).
void ttyfore(int fd);
// Set the terminal's modes to t, as the program's own.
void ttyset(const struct termios& t);
// Record the modes and escape modes that the line editor has just set.
void ttytook();
// A read is over: echo off until the next (quiet), or given back.
void ttyrest();
// Give the terminal back as found, its escape modes off (also from
// handlers), and forget it.
void ttyleave();
// Wait for one key. False if the program was stopped and continued before
// one came: the caller shows its line again and waits anew.
bool ttykey();
// Read what standard input has, up to n bytes, after what was read ahead:
// as readsome.
ssize_t ttyread(char* p, size_t n);
// How s[0..n) begins in encoding e: k > 0 when its first k bytes are one
// character, 0 when they are a character cut short that more bytes may
// complete, -1 when its first byte is no character, or begins one that
// the bytes after it break; that byte stands alone.
int charlen(keyenc e, const unsigned char* s, size_t n);

// ===== descriptors (term_posix.cpp) =====
// Read what fd has, up to n bytes: the count, 0 at end of input, -1 after
// an error (recorded).
ssize_t readsome(int fd, char* p, size_t n);

// ===== the line editor's histories (history.cpp) =====
// Hand Readline the history of question kind k (0 the settings questions,
// 1 the command prompt), keeping the other's.
void histuse(int k);
// Keep a line typed in the history in use: no line twice in a row, no
// empty one, none longer than any word the dialogue takes.
void histkeep(const std::string& line);
// Forget both histories.
void histclose();

// ===== the line editor's typed keys (keys.cpp) =====
// Readline edits in UTF-8 (utf8), or else in LC_CTYPE's encoding.
void keysfor(bool utf8);
// A line begins.
void keysline();
// Readline's read of a key (rl_getc_function), calling Readline's signal
// event hook first.
int keyget(FILE* f);
// Whether a key is there for Readline to read, within its timeout: to tell
// Escape from the start of an escape sequence (rl_input_available_hook).
int keyready();
