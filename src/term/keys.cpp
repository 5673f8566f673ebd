// SPDX-License-Identifier: GPL-3.0-or-later
// The line editor's typed keys: bytes read from the terminal, handed to
// Readline as whole characters of its encoding, within a line's bound.
#include <cstdio>
#include <cwchar>
#include <poll.h>
#include <readline/readline.h>
#include <string>

#include "streams/streams.h"
#include "term/tty_posix.h"

// ===== state =====

static struct {
    bool utf8 = false;   // Readline's encoding is UTF-8
    std::string cut;     // typed bytes of a character begun
    std::string ready;   // typed characters for Readline, a broken one as '?'
    int end = 0;         // Readline's end of input (EOF or an error) to give after ready, or 0
    std::string last;    // the last bytes typed: to see a bracketed paste begin and end
    bool paste = false;  // within a bracketed paste
    int seq = 0;         // within an escape sequence: 1 after ESC, 2 in a CSI or SS3
    size_t run = 0;      // bytes of characters handed on that Readline may hold unplaced yet
} kb;

// The most a line holds, in bytes as typed: sixteen times the longest word
// the dialogue takes. Characters typed or pasted beyond it are dropped, as
// the terminal's own line input drops them past its 4095 bytes: a line of
// megabytes would keep Readline's line and screen buffers that large for
// the rest of the run.
static const size_t linecap = 16 * wordcap;

void keysfor(bool utf8) { kb.utf8 = utf8; }

void keysline() { kb.run = 0; }

// ===== typed bytes =====
// Readline is handed whole characters of its locale's encoding: a byte
// that is no character, or that begins one that the next byte breaks,
// becomes '?' and takes nothing after it, a line end includkb. A NUL
// within a bracketed paste is dropped, as Readline would end the pasted
// text there.

// How s[0..n) begins as a character of Readline's encoding, as charlen
// tells: UTF-8 by its strict rules, any other by the C library's locale,
// which is the one Readline edits in.
static int edcharlen(const unsigned char* s, size_t n) {
    if (kb.utf8) return charlen(keyenc::utf8, s, n);
    std::mbstate_t st{};
    size_t r = std::mbrtowc(nullptr, (const char*)s, n, &st);
    if (r == (size_t)-2) return 0;
    if (r == (size_t)-1) return -1;
    return r ? (int)r : 1;
}

// The next byte typed: what was read ahead first, then Readline's own read
// of the terminal; Readline's signal event hook first, as Readline calls it
// when a signal interrupts its read.
static int nextbyte(FILE* f) {
    if (rl_signal_event_hook) rl_signal_event_hook();
    if (tt.ahead.empty()) return rl_getc(f);
    unsigned char c = (unsigned char)tt.ahead[0];
    tt.ahead.erase(0, 1);
    return c;
}

// Note the start and end of a bracketed paste.
static void seepaste(char c) {
    kb.last += c;
    if (kb.last.size() > 6) kb.last.erase(0, kb.last.size() - 6);
    if (c != '~') return;
    if (kb.last == "\x1b[200~") kb.paste = true;
    if (kb.last == "\x1b[201~") kb.paste = false;
}

// Whether byte c, typed, goes on to Readline: not a character's beyond the
// line's bound. Escape sequences always go (keys, and the paste's end),
// and so does any key that is no character outside a paste, which also
// tells that Readline has placed the characters before it (it gathers a
// run of typed characters, and a whole paste, before it places them).
static bool takes(unsigned char c) {
    bool seq = kb.seq || c == 0x1b;
    if (c == 0x1b) kb.seq = 1;
    else if (kb.seq == 1) kb.seq = c == '[' || c == 'O' ? 2 : 0;
    else if (kb.seq == 2 && c >= 0x40 && c <= 0x7e) kb.seq = 0;
    bool character = c >= 0x20 && c != 0x7f;
    if (seq || (!character && !kb.paste)) {
        if (!kb.paste) kb.run = 0;
        return true;
    }
    if ((size_t)rl_end + kb.run >= linecap) {
        kb.cut.clear();
        return false;
    }
    kb.run++;
    return true;
}

int keyget(FILE* f) {
    while (kb.ready.empty()) {
        if (kb.end) {
            int e = kb.end;
            kb.end = 0;
            return e;
        }
        int c = nextbyte(f);
        if (c < 0) {  // the end of input, or an error: a character cut short before it is '?'
            if (kb.cut.empty()) return c;
            kb.cut.clear();
            kb.ready = "?";
            kb.end = c;
            break;
        }
        if (c == 0 && kb.paste) continue;
        seepaste((char)c);
        if (!takes((unsigned char)c)) continue;
        kb.cut += (char)c;
        int k;
        while (!kb.cut.empty() && (k = edcharlen((const unsigned char*)kb.cut.data(), kb.cut.size())) != 0) {
            if (k > 0) kb.ready.append(kb.cut, 0, (size_t)k);
            else kb.ready += '?';
            kb.cut.erase(0, k > 0 ? (size_t)k : 1);
        }
    }
    unsigned char c = (unsigned char)kb.ready[0];
    kb.ready.erase(0, 1);
    return c;
}

int keyready() {
    if (!kb.ready.empty() || kb.end || !tt.ahead.empty()) return 1;
    int us = rl_set_keyboard_input_timeout(-1);
    struct pollfd p = {fileno(rl_instream), POLLIN, 0};
    return poll(&p, 1, (us + 999) / 1000) > 0;
}
