#include "edit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <histedit.h>
#include <unistd.h>

#include "term.h"

// ===== state =====

static EditLine* el;            // the editor, started at the first line
static History* hist[2];        // lines typed at the settings questions, at the command prompt
static std::string prm;         // the prompt of the line being read
static ask now = ask::settings; // the question being answered
static std::vector<std::string> words;  // what a command completes to

static char* prompt(EditLine*) { return const_cast<char*>(prm.c_str()); }

// ===== completion =====

static bool blank(char c) { return c == ' ' || c == '\t'; }

// Tab at the command prompt: complete the word before the cursor to the
// one word it begins, or as far as the words it begins agree; list them
// when Tab can add nothing. At the numeric questions Tab does nothing.
static unsigned char complete(EditLine* e, int) {
    if (now != ask::command) return CC_NORM;
    const LineInfo* li = el_line(e);
    const char* b = li->cursor;
    while (b > li->buffer && !blank(b[-1])) b--;
    const std::string w(b, li->cursor);
    std::vector<const std::string*> hits;
    for (const std::string& c : words)
        if (c.compare(0, w.size(), w) == 0) hits.push_back(&c);
    if (hits.empty()) return CC_ERROR;
    const std::string& first = *hits[0];
    size_t common = first.size();
    for (const std::string* h : hits) {
        size_t k = 0;
        while (k < common && k < h->size() && first[k] == (*h)[k]) k++;
        common = k;
    }
    // Never stop inside a character.
    while (common > w.size() && common < first.size() && (first[common] & 0xc0) == 0x80) common--;
    if (common > w.size()) {
        el_insertstr(e, first.substr(w.size(), common - w.size()).c_str());
        return CC_REFRESH;
    }
    if (hits.size() == 1) return CC_NORM;
    std::string list = "\n";
    for (size_t k = 0; k < hits.size(); k++) list += (k ? "  " : "") + *hits[k];
    list += "\n";
    if (write(STDOUT_FILENO, list.data(), list.size()) < 0) return CC_ERROR;
    return CC_REDISPLAY;
}

// ===== the editor =====

static bool start() {
    el = el_init("kelvora", stdin, stdout, stderr);
    if (!el) return false;
    HistEvent ev;
    for (History*& h : hist) {
        h = history_init();
        history(h, &ev, H_SETSIZE, 1000);
        history(h, &ev, H_SETUNIQUE, 1);  // not the line just before again
    }
    el_set(el, EL_EDITOR, "emacs");
    el_set(el, EL_SIGNAL, 1);  // the terminal restored on signals, redrawn on continue and resize
    el_set(el, EL_PROMPT, prompt);
    // Wide names, which libedit keeps as given; narrow ones it copies and
    // never frees.
    el_wset(el, EL_ADDFN, L"kv-complete", L"complete an item name", complete);
    el_set(el, EL_BIND, "^I", "kv-complete", nullptr);
    el_set(el, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    // Home and End as the common terminals send them.
    for (const char* k : {"\033[H", "\033[1~", "\033[7~", "\033OH"}) el_set(el, EL_BIND, k, "ed-move-to-beg", nullptr);
    for (const char* k : {"\033[F", "\033[4~", "\033[8~", "\033OF"}) el_set(el, EL_BIND, k, "ed-move-to-end", nullptr);
    return true;
}

bool editline(const std::string& p, ask a, std::string& line) {
    if (!el && !start()) return false;
    prm = p;
    now = a;
    History* h = hist[a == ask::command];
    el_set(el, EL_HIST, history, h);
    int n = 0;
    errno = 0;
    const char* s = el_gets(el, &n);
    if (!s || n <= 0) {
        if (n < 0 && errno) failed("read error", std::strerror(errno));
        return false;
    }
    line.assign(s, (size_t)n);
    std::string entry = line;
    while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r')) entry.pop_back();
    if (entry.find_first_not_of(" \t") != std::string::npos) {
        HistEvent ev;
        history(h, &ev, H_ENTER, entry.c_str());
    }
    return true;
}

void editwords(const std::vector<std::string>& w) { words = w; }

void editclose() {
    if (!el) return;
    el_end(el);
    for (History*& h : hist) history_end(h);
    el = nullptr;
}
