// SPDX-License-Identifier: GPL-3.0-or-later
// The line editor's histories: one for each kind of question, handed to
// Readline in turn, each bounded in its entries and in what it keeps.
#include <cstdlib>
#include <cwchar>
#include <readline/history.h>

#include "streams/streams.h"
#include "term/tty_posix.h"

// ===== state =====

static HISTORY_STATE* hist[2] = {};  // the settings questions' and the command prompt's, as last left
static int now = -1;                 // whose history Readline holds

// At most this many lines in each history: the oldest go first.
static const int histmax = 300;

// ===== the histories =====

void histuse(int k) {
    if (now == k) return;
    if (now >= 0) {
        std::free(hist[now]);
        hist[now] = history_get_history_state();
    }
    HISTORY_STATE none = {};
    history_set_history_state(hist[k] ? hist[k] : &none);
    stifle_history(histmax);
    now = k;
}

// Whether line has more characters (of LC_CTYPE's encoding, Readline's)
// than n: more than the longest word has bytes, it is no answer that
// bears typing again.
static bool longer(const std::string& line, size_t n) {
    if (line.size() <= n) return false;
    std::mbstate_t st{};
    size_t at = 0, chars = 0;
    while (at < line.size() && chars <= n) {
        size_t k = std::mbrlen(line.data() + at, line.size() - at, &st);
        if (k == (size_t)-1 || k == (size_t)-2 || k == 0) {
            st = std::mbstate_t{};
            k = 1;
        }
        at += k;
        chars++;
    }
    return chars > n;
}

void histkeep(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos || longer(line, wordcap)) return;
    HIST_ENTRY* h = history_length ? history_get(history_base + history_length - 1) : nullptr;
    if (!h || line != h->line) add_history(line.c_str());
}

void histclose() {
    HISTORY_STATE none = {};
    for (int k : {0, 1}) {
        histuse(k);
        clear_history();
        std::free(history_list());
        history_set_history_state(&none);
        std::free(hist[k]);
        hist[k] = nullptr;
        now = -1;
    }
}
