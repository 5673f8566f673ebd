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

// ===== the settings' rules =====

// Start-up values aside, these are the questions' checks: ad and pb are
// above 0 when kept (a first answer of 0 or less keeps its question's
// values), and every integer is read within lim.
const setting settings[nsettings] = {
    {"ad", false, 1, lim, &ad0, nullptr},      {"aps", true, 0, 5, nullptr, &apsd0},
    {"gain", true, 0, 5, nullptr, &apsd1},     {"armor", false, 0, lim, &armor0, nullptr},
    {"pb", false, 1, 400, &adepb, nullptr},    {"mq", false, 0, lim, &ademq, nullptr},
    {"sx", false, 0, lim, &adesx, nullptr},    {"n", false, 1, 5, &num, nullptr},
};

bool take(const setting& s, const std::string& w) {
    if (s.single) {
        float v;
        if (!wordflt(w, v) || !s.holds(v)) return false;
        *s.f = v;
    } else {
        int v;
        if (!wordint(w, v) || !s.holds(v)) return false;
        *s.i = v;
    }
    return true;
}

std::string rangetext(const setting& s) {
    std::string r = std::to_string(s.lo);
    r += txt::to;
    r += std::to_string(s.hi);
    r += s.single ? txt::isnum : txt::isint;
    return r;
}

// ===== reading answers =====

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
        // ad0 needs no check: it is above 0, and every integer is read within lim.
        if (!settings[s_aps].holds(apsd0) || !settings[s_gain].holds(apsd1) || !settings[s_armor].holds(armor0)) continue;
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
        // adepb is above 0 already.
        if (!settings[s_pb].holds(adepb) || !settings[s_mq].holds(ademq) || !settings[s_sx].holds(adesx)) continue;
        return got::ok;
    }
}

static got asksize() {
    for (;;) {
        put(txt::size);
        got r = readint(num);
        if (r == got::eof) return got::eof;
        if (r == got::ok && settings[s_n].holds(num)) return got::ok;
    }
}

bool setnum() {
    return askbase() != got::eof && askonhit() != got::eof && asksize() != got::eof;
}
