// SPDX-License-Identifier: GPL-3.0-or-later
// ===== settings prompts =====
// Each question is printed without a line end and answered on the same
// line. Values are stored as they are read, so an answer that fails a
// check stays stored while the question is asked again.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "model/model.h"
#include "dialogue/text.h"

// Largest integer answer taken: it keeps every sum of the model within int.
constexpr long lim = 100000000;

// What reading an answer gave: a usable value, a word that is none, or
// the end of input.
enum class got { ok, bad, eof };

// An integer: optional sign, decimal digits, within +-lim. A word cut for
// its length is no number, whatever its digits.
bool wordint(const std::string& w, int& v) {
    if (w.empty() || w.size() > wordcap) return false;
    size_t p = (w[0] == '+' || w[0] == '-');
    if (p == w.size()) return false;
    long x = 0;
    for (size_t q = p; q < w.size(); q++) {
        if (w[q] < '0' || w[q] > '9') return false;
        x = x * 10 + (w[q] - '0');
        if (x > lim) return false;
    }
    v = (int)(w[0] == '-' ? -x : x);
    return true;
}

static got readint(int& v) {
    std::string w;
    if (!getword(w)) return got::eof;
    return wordint(w, v) ? got::ok : got::bad;
}

// A float: optional sign, digits with at most one point, optional exponent;
// finite as a float.
bool wordflt(const std::string& w, float& v) {
    if (w.empty() || w.size() > wordcap) return false;
    size_t p = (w[0] == '+' || w[0] == '-'), digits = 0;
    bool point = false;
    for (; p < w.size(); p++) {
        if (w[p] >= '0' && w[p] <= '9') digits++;
        else if (w[p] == '.' && !point) point = true;
        else break;
    }
    if (!digits) return false;
    if (p < w.size() && (w[p] == 'e' || w[p] == 'E')) {
        p++;
        if (p < w.size() && (w[p] == '+' || w[p] == '-')) p++;
        size_t e = p;
        while (p < w.size() && w[p] >= '0' && w[p] <= '9') p++;
        if (p == e) return false;
    }
    if (p != w.size()) return false;
    float x = std::strtof(w.c_str(), nullptr);
    if (!std::isfinite(x)) return false;
    v = x;
    return true;
}

static got readflt(float& v) {
    std::string w;
    if (!getword(w)) return got::eof;
    return wordflt(w, v) ? got::ok : got::bad;
}

// Base values: a first answer of 0 or less keeps all four.
static got askbase() {
    for (;;) {
        put(txt::banner);
        put("\n");
        put(txt::base);
        got r = readint(num);
        if (r != got::ok) { if (r == got::eof) return got::eof; continue; }
        if (num <= 0) return got::ok;
        ad0 = num;
        if ((r = readflt(apsd0)) != got::ok || (r = readflt(apsd1)) != got::ok || (r = readint(armor0)) != got::ok) {
            if (r == got::eof) return got::eof;
            continue;
        }
        if (apsd0 < 0 || apsd0 > 5 || apsd1 < 0 || apsd1 > 5 || armor0 < 0) continue;
        return got::ok;
    }
}

// On-hit values of items 1-3: a first answer of 0 or less keeps all three.
static got askonhit() {
    for (;;) {
        put(txt::onhit);
        got r = readint(num);
        if (r != got::ok) { if (r == got::eof) return got::eof; continue; }
        if (num <= 0) return got::ok;
        adepb = num;
        if ((r = readint(ademq)) != got::ok || (r = readint(adesx)) != got::ok) {
            if (r == got::eof) return got::eof;
            continue;
        }
        if (adepb > 400 || ademq < 0 || adesx < 0) continue;
        return got::ok;
    }
}

static got asksize() {
    for (;;) {
        put(txt::size);
        got r = readint(num);
        if (r == got::eof) return got::eof;
        if (r == got::ok && num > 0 && num <= 5) return got::ok;
    }
}

bool setnum() {
    return askbase() != got::eof && askonhit() != got::eof && asksize() != got::eof;
}
