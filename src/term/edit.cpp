// SPDX-License-Identifier: GPL-3.0-or-later
#include "term/edit.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <poll.h>
#include <readline/readline.h>
#include <vector>

#include "term/conv.h"
#include "term/enc.h"
#include "term/tty_posix.h"

// ===== state =====

// The editor: started at the first line. Its histories are history.cpp's.
static struct {
    bool started = false;
    conv cv;                              // GBK to the terminal's encoding, Readline's: prompts and item names
    bool utf8 = false;                    // that encoding is UTF-8
    std::vector<std::string> words;       // what commands complete to, GBK until started, then converted
    std::string cut;                      // typed bytes of a character begun
    std::string ready;                    // typed characters for Readline, a broken one as '?'
    int end = 0;                          // Readline's end of input (EOF or an error) to give after ready, or 0
    std::string last;                     // the last bytes typed: to see a bracketed paste begin and end
    bool paste = false;                   // within a bracketed paste
    int seq = 0;                          // within an escape sequence: 1 after ESC, 2 in a CSI or SS3
    size_t run = 0;                       // bytes of characters handed on that Readline may hold unplaced yet
} ed;

// The most a line holds, in bytes as typed: sixteen times the longest word
// the dialogue takes. Characters typed or pasted beyond it are dropped, as
// the terminal's own line input drops them past its 4095 bytes: a line of
// megabytes would keep Readline's line and screen buffers that large for
// the rest of the run.
static const size_t linecap = 16 * wordcap;

// ===== completion =====

// Readline's generator: the item names that begin with text, one a call.
static char* candidate(const char* text, int state) {
    static size_t at;
    if (!state) at = 0;
    size_t n = std::strlen(text);
    while (at < ed.words.size()) {
        const std::string& c = ed.words[at++];
        if (c.compare(0, n, text) == 0) return strdup(c.c_str());
    }
    return nullptr;
}

// Tab at the command prompt completes an item name; Readline lists the
// candidates below the line when Tab can add nothing.
static char** complete(const char* text, int, int) {
    rl_attempted_completion_over = 1;  // never file names
    return rl_completion_matches(text, candidate);
}

// At the numeric questions Tab does nothing.
static char** nocomplete(const char*, int, int) {
    rl_attempted_completion_over = 1;
    return nullptr;
}

// ===== terminal and signals =====

// The escapes that turn on the modes Readline turns on for a line, as it
// sends them (bracketed paste, and the keypad where an inputrc asks for
// it), and those that turn them off: for the signal handlers, which must
// turn them off too.
static void escapes() {
    std::string on, off;
    const char* v = rl_variable_value("enable-keypad");
    if (v && !std::strcmp(v, "on")) {
        const char* ks = rl_get_termcap("ks");
        const char* ke = rl_get_termcap("ke");
        on += ks ? ks : "";
        off += ke ? ke : "";
    }
    v = rl_variable_value("enable-bracketed-paste");
    if (v && !std::strcmp(v, "on")) {
        on += "\x1b[?2004h";
        off.insert(0, "\x1b[?2004l");
    }
    if (on.size() >= sizeof tt.on || off.size() >= sizeof tt.off) on = off = "";
    std::memcpy(tt.on, on.c_str(), on.size() + 1);
    std::memcpy(tt.off, off.c_str(), off.size() + 1);
}

// Readline sets the terminal itself, from the modes it finds: those as
// found, with echo on. The console's signal handlers must know what it
// set, to give the terminal back and take it again.
static void prep(int meta) {
    escapes();
    ttyset(tt.found);
    rl_prep_terminal(meta);
    ttytook();
}

static void deprep() {
    rl_deprep_terminal();
    tt.modes = 0;
    ttyrest();
}

// Called by Readline when a signal interrupted its wait for a key, and
// before each key: a new window size, or a continue after a stop, when the
// shell has written its own lines meanwhile.
static int onevent() {
    if (tt.resized) {
        tt.resized = 0;
        rl_resize_terminal();
    }
    if (tt.stopped) {  // drawn again once, in the foreground
        ttyfore(STDOUT_FILENO);
        tt.stopped = 0;
        rl_forced_update_display();
    }
    return 0;
}

// Called by Readline once it has drawn the prompt: a stop before that
// leaves nothing to draw again.
static int drawn() {
    tt.stopped = 0;
    return 0;
}

// ===== typed bytes =====
// Readline is handed whole characters of its locale's encoding: a byte
// that is no character, or that begins one that the next byte breaks,
// becomes '?' and takes nothing after it, a line end included. A NUL
// within a bracketed paste is dropped, as Readline would end the pasted
// text there.

// How s[0..n) begins as a character of Readline's encoding, as charlen
// tells: UTF-8 by its strict rules, any other by the C library's locale,
// which is the one Readline edits in.
static int edcharlen(const unsigned char* s, size_t n) {
    if (ed.utf8) return charlen(keyenc::utf8, s, n);
    std::mbstate_t st{};
    size_t r = std::mbrtowc(nullptr, (const char*)s, n, &st);
    if (r == (size_t)-2) return 0;
    if (r == (size_t)-1) return -1;
    return r ? (int)r : 1;
}

// The next byte typed: what was read ahead first, then Readline's own read
// of the terminal, which calls onevent when a signal interrupts it.
static int nextbyte(FILE* f) {
    onevent();
    if (tt.ahead.empty()) return rl_getc(f);
    unsigned char c = (unsigned char)tt.ahead[0];
    tt.ahead.erase(0, 1);
    return c;
}

// Note the start and end of a bracketed paste.
static void seepaste(char c) {
    ed.last += c;
    if (ed.last.size() > 6) ed.last.erase(0, ed.last.size() - 6);
    if (c != '~') return;
    if (ed.last == "\x1b[200~") ed.paste = true;
    if (ed.last == "\x1b[201~") ed.paste = false;
}

// Whether byte c, typed, goes on to Readline: not a character's beyond the
// line's bound. Escape sequences always go (keys, and the paste's end),
// and so does any key that is no character outside a paste, which also
// tells that Readline has placed the characters before it (it gathers a
// run of typed characters, and a whole paste, before it places them).
static bool takes(unsigned char c) {
    bool seq = ed.seq || c == 0x1b;
    if (c == 0x1b) ed.seq = 1;
    else if (ed.seq == 1) ed.seq = c == '[' || c == 'O' ? 2 : 0;
    else if (ed.seq == 2 && c >= 0x40 && c <= 0x7e) ed.seq = 0;
    bool character = c >= 0x20 && c != 0x7f;
    if (seq || (!character && !ed.paste)) {
        if (!ed.paste) ed.run = 0;
        return true;
    }
    if ((size_t)rl_end + ed.run >= linecap) {
        ed.cut.clear();
        return false;
    }
    ed.run++;
    return true;
}

// Readline's read of a key.
static int getkey(FILE* f) {
    while (ed.ready.empty()) {
        if (ed.end) {
            int e = ed.end;
            ed.end = 0;
            return e;
        }
        int c = nextbyte(f);
        if (c < 0) {  // the end of input, or an error: a character cut short before it is '?'
            if (ed.cut.empty()) return c;
            ed.cut.clear();
            ed.ready = "?";
            ed.end = c;
            break;
        }
        if (c == 0 && ed.paste) continue;
        seepaste((char)c);
        if (!takes((unsigned char)c)) continue;
        ed.cut += (char)c;
        int k;
        while (!ed.cut.empty() && (k = edcharlen((const unsigned char*)ed.cut.data(), ed.cut.size())) != 0) {
            if (k > 0) ed.ready.append(ed.cut, 0, (size_t)k);
            else ed.ready += '?';
            ed.cut.erase(0, k > 0 ? (size_t)k : 1);
        }
    }
    unsigned char c = (unsigned char)ed.ready[0];
    ed.ready.erase(0, 1);
    return c;
}

// Whether a key is there for Readline to read, within its timeout: to tell
// Escape from the start of an escape sequence.
static int available() {
    if (!ed.ready.empty() || ed.end || !tt.ahead.empty()) return 1;
    int us = rl_set_keyboard_input_timeout(-1);
    struct pollfd p = {fileno(rl_instream), POLLIN, 0};
    return poll(&p, 1, (us + 999) / 1000) > 0;
}

// ===== the editor =====

// Home and End as the common terminals send them, whatever the user's
// inputrc binds (tmux sends ESC[1~, which Readline binds only through
// Debian's /etc/inputrc).
static void bindkeys() {
    for (Keymap m : {emacs_standard_keymap, vi_insertion_keymap, vi_movement_keymap}) {
        for (const char* k : {"\\e[H", "\\e[1~", "\\e[7~", "\\eOH"}) rl_bind_keyseq_in_map(k, rl_beg_of_line, m);
        for (const char* k : {"\\e[F", "\\e[4~", "\\e[8~", "\\eOF"}) rl_bind_keyseq_in_map(k, rl_end_of_line, m);
    }
}

static void start() {
    rl_readline_name = "kelvora";  // for $if kelvora in an inputrc
    rl_instream = stdin;
    rl_outstream = stdout;
    rl_catch_signals = 0;        // the console's own handlers give the terminal back
    rl_catch_sigwinch = 0;       // and note a new size, which onevent hands on
    rl_change_environment = 0;   // LINES and COLUMNS stay as they were
    rl_prep_term_function = prep;
    rl_deprep_term_function = deprep;
    rl_signal_event_hook = onevent;
    rl_pre_input_hook = drawn;
    rl_getc_function = getkey;
    rl_input_available_hook = available;
    rl_completer_word_break_characters = const_cast<char*>(" \t\n");
    rl_initialize();  // reads the inputrc
    // A terminal type without a terminfo entry: a VT100, as the console
    // takes it for clearing (Readline would scroll one line sideways,
    // leaving stale characters at its right edge).
    if (!rl_get_termcap("ce")) rl_reset_terminal("vt100");
    bindkeys();
    for (std::string& w : ed.words) {
        std::string u;
        ed.cv.feed(w.data(), w.size(), u);
        w.swap(u);
    }
    ed.started = true;
}

bool editable(const std::vector<std::string>& words, const std::string& cs) {
    // Readline works in LC_CTYPE's encoding. The locale of the terminal's
    // encoding, where the C library has it (set by localecodeset), edits
    // by its characters: GBK, Big5, UTF-8 alike.
    const char* lc = nl_langinfo(CODESET);
    std::string here = lc ? lc : "";
    bool same = !here.empty() && (cs.empty() ? gbkname(here) : encnorm(here) == encnorm(cs));
    if (!same) {
        // A UTF-8 terminal in a locale the C library lacks, or in C: edit
        // in a UTF-8 locale, if one is installed.
        if (!utf8name(cs)) return false;
        bool u8 = false;
        for (const char* l : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (!u8) u8 = std::setlocale(LC_CTYPE, l) != nullptr;
        if (!u8) return false;
        // Readline sets LC_CTYPE again at every line, from LC_ALL,
        // LC_CTYPE or LANG as they are set (C, say): let the first of
        // them it reads name this UTF-8 locale, in the process's own
        // environment.
        std::string name = std::setlocale(LC_CTYPE, nullptr);
        const char* all = std::getenv("LC_ALL");
        setenv(all && *all ? "LC_ALL" : "LC_CTYPE", name.c_str(), 1);
        here = "UTF-8";
    }
    if (!ed.cv.open(here.c_str(), "GBK")) return false;
    ed.utf8 = utf8name(here);
    ed.words = words;
    return true;
}

bool editline(const std::string& prompt, ask a, std::string& line) {
    if (!ed.started) start();
    std::string p;
    ed.cv.feed(prompt.data(), prompt.size(), p);
    histuse(a == ask::command);
    rl_attempted_completion_function = a == ask::command ? complete : nocomplete;
    if (!ttyhold()) return false;
    tt.stopped = 0;
    ed.run = 0;
    rl_reset_screen_size();  // the window may have changed since the last line
    tt.resized = 0;
    char* s = readline(p.c_str());
    if (!s) return false;
    line = s;
    std::free(s);
    histkeep(line);
    line += '\n';
    return true;
}

void editclose() {
    if (!ed.started) return;
    histclose();
    ed.started = false;
}
