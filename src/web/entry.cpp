// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's entry for the web page: the console's settings, search,
// ranking, listing and filter, called from JavaScript instead of typed at
// prompts. Text crosses as UTF-8 and is converted here, and only here, to
// and from the GBK the engine speaks. A returned string stays valid until
// the next call.
//
//   int kv_settings(ad, aps, gain, armor, pb, mq, sx, n)
//       Eight texts, each read as the console's questions read an answer
//       (integers, aps and gain single floats, the bound of 1e8), the whole
//       text one number, blanks at its ends aside; full-width digits, signs
//       and points count as ASCII ones here. Returns a mask: bit i set
//       when field i (ad = bit 0 ... n = bit 7) is refused. The ranges: ad
//       1 or more; aps, gain 0 to 5; armor 0 or more; pb 1 to 400; mq, sx
//       0 or more; n 1 to 5. Accepted fields are applied; a refused one keeps
//       the value it had.
//   int kv_rank()            one pass with the settings in force (every filter
//                            cleared); the number of builds
//   int kv_filter(word)      the console's filter on word's GBK bytes (a word
//                            with blanks: each of its words in turn); the
//                            builds left visible, 0 when nothing matched
//   const char* kv_show(s, a)   what the console's listing writes: the settings
//                            line, the column line, then up to a visible
//                            builds from position s, tab-separated, the 12th
//                            field "NO：k"; show-all is kv_show(0, kv_slots())
//   int kv_slots()           the result slots that listing and filter cover
//   const char* kv_row(name)    that build's line as the listing prints it in
//                            this pass, filtered out or not; "" if none
//   const char* kv_curve(name, from, to, step)   that build's 均伤 at each
//                            armour from..to by step, space-separated, each
//                            the shortest text that reads back as the same
//                            float; "" if no such build, or no such range
//   const char* kv_items()   the 20 item names, space-separated
//   const char* kv_values()  the eight settings in force, in kv_settings'
//                            order, space-separated (at start: start-up values)
//   const char* kv_dialogue(in, n), int kv_dialogue_len()
//       The whole console dialogue from start-up state on the n GBK bytes at
//       in, as over a pipe; its output holds GBK, so read kv_dialogue_len()
//       bytes from the heap. Leaves the engine in the dialogue's state.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "dialogue/text.h"
#include "model/evaluate.h"
#include "web/gbk.h"
#include "model/model.h"

#include <emscripten/emscripten.h>

#define KV_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE

// ===== state =====

static std::string res;       // what the last call returned
static weapon pass[nslot];    // the ranked pass before any filter, for pins and curves
static int npass;             // builds in pass

// ===== helpers =====

// Run f with the dialogue writing into a string; returns the bytes written.
template <class F>
static std::string capture(F f) {
    std::istringstream in;
    std::ostringstream out;
    conbind(in, out);
    f();
    flush();
    return out.str();
}

// UTF-8 text as GBK. Build names, and words that are item names, are
// made of the items' names, whose forms are known: those are converted
// without the whole table of GBK, which only other text needs.
static std::string gbk(const char* s) {
    static std::string utf[pad];
    if (utf[0].empty())
        for (int it = 0; it < pad; it++) utf[it] = toutf8(wp[it].name.sv());
    std::string_view rest = s ? s : "";
    std::string g;
    while (!rest.empty()) {
        int it = 0;
        while (it < pad && rest.substr(0, utf[it].size()) != utf[it]) it++;
        if (it == pad) return togbk(s);
        g += wp[it].name.sv();
        rest.remove_prefix(utf[it].size());
    }
    return g;
}

// The ASCII character that the full-width form at the start of UTF-8 text
// u stands for in a field, and its length: ０-９ ＋ － ． (U+FF10-FF19,
// FF0B, FF0D, FF0E: EF BC xx), 。 as a point and the ideographic space as
// a blank (U+3002, U+3000: E3 80 xx). A Chinese input method in full-width
// mode types these. 0 if there is none.
static char halfwidth(std::string_view u) {
    if (u.size() < 3) return 0;
    const unsigned char a = u[0], b = u[1], c = u[2];
    if (a == 0xEF && b == 0xBC) {
        if (c >= 0x90 && c <= 0x99) return char('0' + (c - 0x90));
        if (c == 0x8B) return '+';
        if (c == 0x8D) return '-';
        if (c == 0x8E) return '.';
    }
    if (a == 0xE3 && b == 0x80 && c == 0x82) return '.';
    if (a == 0xE3 && b == 0x80 && c == 0x80) return ' ';
    return 0;
}

// A field's text as the questions' word: full-width digits, signs, points
// and spaces read as their ASCII forms (the page's own input; the console
// reads only ASCII ones), then blanks at its ends dropped. A blank left
// inside, or another byte outside ASCII (where GBK and UTF-8 differ), is
// refused by wordint and wordflt as any other non-digit is.
static std::string word(const char* s) {
    std::string a;
    for (std::string_view u = s ? s : ""; !u.empty();) {
        const char h = halfwidth(u);
        a += h ? h : u.front();
        u.remove_prefix(h ? 3 : 1);
    }
    std::string_view w = a;
    while (!w.empty() && blank(w.front())) w.remove_prefix(1);
    while (!w.empty() && blank(w.back())) w.remove_suffix(1);
    return std::string(w);
}

// The shortest general-notation text of v that reads back as v.
static void shortest(std::string& o, float v) {
    if (std::isnan(v)) { o += "NaN"; return; }
    if (std::isinf(v)) { o += v < 0 ? "-Infinity" : "Infinity"; return; }
    char b[32];
    for (int prec = 1; prec <= 9; prec++) {
        std::snprintf(b, sizeof b, "%.*g", prec, (double)v);
        if (std::strtof(b, nullptr) == v) break;
    }
    o += b;
}

// The build of that UTF-8 name in this pass; null if none.
static const weapon* find(const char* name) {
    std::string g = gbk(name);
    if (g.empty()) return nullptr;
    for (int s = 0; s < npass; s++)
        if (pass[s].name == g) return &pass[s];
    return nullptr;
}

// ===== settings =====

KV_EXPORT int kv_settings(const char* ad, const char* aps, const char* gain, const char* armor,
                          const char* pb, const char* mq, const char* sx, const char* n) {
    struct intf {
        const char* text;
        int* to;
        int lo, hi;
        int bit;
    } const ints[] = {
        {ad, &ad0, 1, INT_MAX, 0}, {armor, &armor0, 0, INT_MAX, 3}, {pb, &adepb, 1, 400, 4},
        {mq, &ademq, 0, INT_MAX, 5}, {sx, &adesx, 0, INT_MAX, 6},  {n, &num, 1, 5, 7},
    };
    struct fltf {
        const char* text;
        float* to;
        int bit;
    } const flts[] = {{aps, &apsd0, 1}, {gain, &apsd1, 2}};

    int bad = 0;
    for (const intf& f : ints) {
        int v;
        if (wordint(word(f.text), v) && v >= f.lo && v <= f.hi) *f.to = v;
        else bad |= 1 << f.bit;
    }
    for (const fltf& f : flts) {
        float v;
        if (wordflt(word(f.text), v) && v >= 0 && v <= 5) *f.to = v;
        else bad |= 1 << f.bit;
    }
    return bad;
}

KV_EXPORT const char* kv_values() {
    res = std::to_string(ad0) + ' ';
    shortest(res, apsd0);
    res += ' ';
    shortest(res, apsd1);
    for (int v : {armor0, adepb, ademq, adesx, num}) res += ' ' + std::to_string(v);
    return res.c_str();
}

// ===== ranking and filter =====

// One pass as the console runs it after its questions.
KV_EXPORT int kv_rank() {
    search(num);
    rank(t);
    npass = t;
    t = 0;
    std::copy(comb, comb + npass, pass);
    return npass;
}

KV_EXPORT int kv_slots() { return num1; }

KV_EXPORT int kv_filter(const char* w) {
    std::istringstream words(gbk(w));
    std::string a;
    while (words >> a) {
        capture([&] { pinkwp(a); });
        if (a == txt::all) return 0;  // nothing matched: every build is hidden
    }
    int left = 0;
    for (int s = 0; s < num1 && !comb[s].name.empty(); s++)
        if (!(comb[s].name == hidden)) left++;
    return left;
}

// ===== listing =====

KV_EXPORT const char* kv_show(int s, int a) {
    if (s < 0) s = 0;
    if (a < 0) a = 0;
    res = toutf8(capture([&] { show(s, a, comb); }));
    return res.c_str();
}

KV_EXPORT const char* kv_row(const char* name) {
    res.clear();
    if (const weapon* w = find(name)) {
        std::string all = capture([&] { show((int)(w - pass), 1, pass); });
        size_t b = 0;
        for (int l = 0; l < 3; l++) b = all.find('\n', b) + 1;  // past settings, blank and column lines
        res = toutf8(all.substr(b, all.find('\n', b) - b));
    }
    return res.c_str();
}

KV_EXPORT const char* kv_curve(const char* name, int from, int to, int step) {
    res.clear();
    const weapon* w = find(name);
    if (!w || step <= 0 || from > to || ((long long)to - from) / step >= 100000) return res.c_str();
    const int keep = armor0;
    for (long long a = from; a <= to; a += step) {
        armor0 = (int)a;
        if (a != from) res += ' ';
        shortest(res, damage3(w->ad, w->adsp, critical(w->crit, leads(*w)), w->adbk1, w->adbk2, w->ade, w->ape));
    }
    armor0 = keep;
    return res.c_str();
}

KV_EXPORT const char* kv_items() {
    std::string g;
    for (int s = 0; s < pad; s++) {
        if (s) g += ' ';
        g += wp[s].name.sv();
    }
    res = toutf8(g);
    return res.c_str();
}

// ===== the whole dialogue =====

KV_EXPORT const char* kv_dialogue(const char* in, int n) {
    std::istringstream is(std::string(in, n > 0 ? (size_t)n : 0));
    std::ostringstream os;
    run(is, os);
    res = os.str();
    npass = 0;
    return res.data();
}

KV_EXPORT int kv_dialogue_len() { return (int)res.size(); }
