// SPDX-License-Identifier: GPL-3.0-or-later
#include "term/edit.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <readline/readline.h>
#include <vector>

#include "term/conv.h"
#include "term/enc.h"
#include "term/tty_posix.h"

// ===== state =====

// The editor: started at the first line. Its histories are history.cpp's,
// its typed keys keys.cpp's.
static struct {
    bool started = false;
    conv cv;                              // GBK to the terminal's encoding, Readline's: prompts and item names
    std::vector<std::string> words;       // what commands complete to, GBK until started, then converted
} ed;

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
    rl_getc_function = keyget;
    rl_input_available_hook = keyready;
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
    keysfor(utf8name(here));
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
    keysline();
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
