// SPDX-License-Identifier: GPL-3.0-or-later
#include "term/edit.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <vector>

#include "term/conv.h"
#include "term/enc.h"
#include "term/tty_posix.h"

// ===== state =====

// The editor: started at the first line, its histories kept here and
// handed to Readline's one history for each line.
static struct {
    bool started = false;
    conv u8;                              // GBK to UTF-8: prompts and item names
    std::vector<std::string> words;       // what commands complete to, GBK until started, then UTF-8
    std::vector<std::string> hist[2];     // lines typed at the settings questions, at the command prompt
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

// Readline sets the terminal itself; the console's signal handlers must
// know what it set, to give the terminal back and take it again.
static void prep(int meta) {
    rl_prep_terminal(meta);
    ttytook();
}

static void deprep() {
    rl_deprep_terminal();
    tt.changed = 0;
}

// Called by Readline when a signal interrupted its wait for a key, and
// before each key: a new window size, or a continue after a stop, when the
// shell has written its own lines meanwhile.
static int onevent() {
    if (tt.resized) {
        tt.resized = 0;
        rl_resize_terminal();
    }
    if (tt.stopped) {
        tt.stopped = 0;
        rl_forced_update_display();
    }
    return 0;
}

// Readline's read of a key, after what a signal has left to do: one that
// came while Readline was busy interrupted no wait.
static int getkey(FILE* f) {
    onevent();
    return rl_getc(f);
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
    rl_getc_function = getkey;
    rl_completer_word_break_characters = const_cast<char*>(" \t\n");
    rl_initialize();  // reads the inputrc
    bindkeys();
    using_history();
    for (std::string& w : ed.words) {
        std::string u;
        ed.u8.feed(w.data(), w.size(), u);
        w.swap(u);
    }
    ed.started = true;
}

bool editable(const std::vector<std::string>& words) {
    if (!ed.u8.open("UTF-8", "GBK")) return false;
    ed.words = words;
    // Readline works in LC_CTYPE's encoding: make that UTF-8 too, if a
    // UTF-8 locale is installed.
    const char* cs = nl_langinfo(CODESET);
    if (cs && utf8name(cs)) return true;
    for (const char* l : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, l)) return true;
    return false;
}

bool editline(const std::string& prompt, ask a, std::string& line) {
    if (!ed.started) start();
    std::string p;
    ed.u8.feed(prompt.data(), prompt.size(), p);
    std::vector<std::string>& h = ed.hist[a == ask::command];
    clear_history();
    for (const std::string& e : h) add_history(e.c_str());
    rl_attempted_completion_function = a == ask::command ? complete : nocomplete;
    if (!ttytake(editing)) return false;
    rl_reset_screen_size();  // the window may have changed since the last line
    tt.resized = 0;
    char* s = readline(p.c_str());
    ttyleave();
    if (!s) return false;
    line = s;
    std::free(s);
    // No line twice in a row, and no empty ones.
    if (line.find_first_not_of(" \t") != std::string::npos && (h.empty() || h.back() != line)) h.push_back(line);
    line += '\n';
    return true;
}

void editclose() {
    if (!ed.started) return;
    clear_history();
    ed.started = false;
}
