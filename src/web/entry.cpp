// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's entry for the web page: the console's settings, search,
// ranking, listing and filter, called from JavaScript instead of typed at
// prompts. Text crosses as UTF-8 and is converted here, and only here, to
// and from the GBK the engine speaks. Text comes in as (p, size): size bytes
// at p, any bytes, NUL too, with no terminating zero; a text of more than
// kv_cap() bytes is read as the console reads so long a word, as no
// answer and no name. A result stays valid until the next call; kv_len()
// gives its size.
//
//   int kv_cap()             the longest text taken, in bytes: the console's
//                            longest word
//   int kv_page()            builds a page of the listing
//   const char* kv_fields()  the settings, a line each in the order of
//                            kv_set's f: name, kind (i: integer, f: single
//                            precision), lowest and highest value taken,
//                            and the range in words, tab-separated
//   const char* kv_blanks()  the characters that separate words: the
//                            console's blanks, and the full-width space
//   int kv_set(p, size, f)   setting f read from the text as the console's
//                            question reads an answer, the whole text one
//                            word (blanks at its ends aside) and applied if
//                            taken; 1 if refused, when it keeps its value.
//                            Full-width digits, signs and points count as
//                            ASCII ones here (the page's own input).
//   const char* kv_values()  the settings in force, in kv_set's order,
//                            space-separated (at start: start-up values)
//   int kv_rank()            one pass with the settings in force (every filter
//                            cleared); the number of builds
//   int kv_filter(p, size)   the console's filter on the text's GBK bytes
//                            (a text with blanks: each of its words in turn);
//                            the builds left visible, 0 when nothing matched
//   const char* kv_show(s, a)   what the console's listing writes: the settings
//                            line, the column line, then up to a visible
//                            builds from position s, tab-separated, the 12th
//                            field "NO：k"; show-all is kv_show(0, kv_slots())
//   int kv_slots()           the result slots that listing and filter cover
//   const char* kv_row(p, size)   that build's line as the listing prints it in
//                            this pass, filtered out or not; "" if none
//   const float* kv_curve(p, size, from, to, step)   that build's 均伤 at each
//                            armour from..to by step, kv_len() of them; none
//                            if no such build, or no such range
//   const char* kv_fixed(v, prec)   v as the listing prints a figure with
//                            prec decimals
//   const char* kv_items()   the 20 item names, space-separated
//   void kv_warm()           makes the table that converts text other than
//                            item names to GBK, which is otherwise made when
//                            such a text first comes
//   const char* kv_dialogue(p, size)   the whole console dialogue from
//                            start-up state on the size GBK bytes at p, as over a pipe;
//                            its output, GBK, kv_len() bytes. Leaves the
//                            engine at start-up state again (a dialogue cut
//                            short may leave a question's answer parked
//                            where the build size lives).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "dialogue/format.h"
#include "dialogue/text.h"
#include "model/evaluate.h"
#include "web/entry.h"
#include "web/gbk.h"
#include "model/model.h"

// ===== state =====

static std::string res;        // what the last call returned as text
static std::vector<float> pts; // what the last kv_curve returned
static size_t len;             // the last result's size
static weapon pass[nslot];     // the ranked pass before any filter, for pins and curves
static int npass;              // builds in pass
static web::made passmade;     // the settings pass was searched with
static int passloops[5];       // the search's loop counters (i, j, k, m, n) as it left them

// ===== helpers =====

web::made web::madenow() { return {ad0, armor0, adepb, ademq, adesx, num, apsd0, apsd1}; }

bool web::holds(const made& then, const made& now) { return std::memcmp(&then, &now, sizeof now) == 0; }

using web::give;
using web::text;

std::string_view web::text(const char* p, int size) {
    if (!p || size <= 0) return {};
    return std::string_view(p, (size_t)size < wordcap + 1 ? (size_t)size : wordcap + 1);
}

const char* web::give(std::string s) {
    res = std::move(s);
    len = res.size();
    return res.c_str();
}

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
static std::string gbk(std::string_view s) {
    static std::string utf[pad];
    if (utf[0].empty())
        for (int it = 0; it < pad; it++) utf[it] = toutf8(wp[it].name.sv());
    std::string g;
    for (std::string_view rest = s; !rest.empty();) {
        int it = 0;
        while (it < pad && rest.substr(0, utf[it].size()) != utf[it]) it++;
        if (it == pad) return togbk(s);
        g += wp[it].name.sv();
        rest.remove_prefix(utf[it].size());
    }
    return g;
}

// ===== the page's own input: full-width forms =====

// The ideographic space, which separates words as a blank does.
static constexpr std::string_view widespace = "\xE3\x80\x80";  // U+3000

// The ASCII character that the full-width form at the start of UTF-8 text
// u stands for, its length being 3: ０-９ ＋ － ． (U+FF10-FF19, FF0B,
// FF0D, FF0E: EF BC xx), 。 as a point (U+3002) and the ideographic space
// as a blank. A Chinese input method in full-width mode types these. 0 if
// there is none.
static char halfwidth(std::string_view u) {
    if (u.size() < 3) return 0;
    if (u.substr(0, 3) == widespace) return ' ';
    const unsigned char a = u[0], b = u[1], c = u[2];
    if (a == 0xEF && b == 0xBC) {
        if (c >= 0x90 && c <= 0x99) return char('0' + (c - 0x90));
        if (c == 0x8B) return '+';
        if (c == 0x8D) return '-';
        if (c == 0x8E) return '.';
    }
    if (a == 0xE3 && b == 0x80 && c == 0x82) return '.';
    return 0;
}

// UTF-8 text with its full-width forms read as ASCII: all of them (a
// field's text), or only the space (words, whose other characters are
// matched as they are).
static std::string halfwidths(std::string_view u, bool all) {
    std::string a;
    while (!u.empty()) {
        const char h = halfwidth(u);
        const bool fold = h == ' ' || (h && all);
        a += fold ? h : u.front();
        u.remove_prefix(fold ? 3 : 1);
    }
    return a;
}

// A field's text as the questions' word: its full-width forms read as
// ASCII (the console reads only ASCII ones), then blanks at its ends
// dropped. A text too long for any answer stays as it is, too long. A
// blank left inside, or another byte outside ASCII (where GBK and UTF-8
// differ), is refused by wordint and wordflt as any other non-digit is.
static std::string word(std::string_view s) {
    const std::string a = s.size() > wordcap ? std::string(s) : halfwidths(s, true);
    std::string_view w = a;
    while (!w.empty() && blank((unsigned char)w.front())) w.remove_prefix(1);
    while (!w.empty() && blank((unsigned char)w.back())) w.remove_suffix(1);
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

const weapon* web::find(std::string_view name) {
    std::string g = gbk(name);
    if (g.empty()) return nullptr;
    for (int s = 0; s < npass; s++)
        if (pass[s].name == g) return &pass[s];
    return nullptr;
}

std::string web::listing(const weapon* x, int s, int a) {
    return capture([&] { show(s, a, x); });
}

std::string web::line(const weapon* x, int s) {
    std::string all = listing(x, s, 1);
    size_t b = 0;
    for (int l = 0; l < 3; l++) b = all.find('\n', b) + 1;  // past settings, blank and column lines
    return all.substr(b, all.find('\n', b) - b);
}

KV_EXPORT int kv_len() { return (int)len; }

// ===== rules =====

KV_EXPORT int kv_cap() { return (int)wordcap; }

KV_EXPORT int kv_page() { return pagesize; }

KV_EXPORT const char* kv_fields() {
    std::string g;
    for (const setting& s : settings) {
        g += s.name;
        g += s.single ? "\tf\t" : "\ti\t";
        g += std::to_string(s.lo) + '\t' + std::to_string(s.hi) + '\t';
        g += rangetext(s);
        g += '\n';
    }
    return give(toutf8(g));
}

KV_EXPORT const char* kv_blanks() {
    std::string b;
    for (int c = 1; c < 128; c++)
        if (blank(c)) b += (char)c;
    b += widespace;
    return give(b);
}

// ===== settings =====

KV_EXPORT int kv_set(const char* p, int size, int f) {
    if (f < 0 || f >= nsettings) return 1;
    return take(settings[f], word(text(p, size))) ? 0 : 1;
}

KV_EXPORT const char* kv_values() {
    std::string v;
    for (const setting& s : settings) {
        if (!v.empty()) v += ' ';
        if (s.single) shortest(v, *s.f);
        else v += std::to_string(*s.i);
    }
    return give(v);
}

// ===== ranking and filter =====

// One pass as the console runs it after its questions. A pass with the
// settings of the last one (after a filter word or an item left out, the
// pass is ranked again to clear the filter) is put back from its copy,
// counters and cleared slots as the search leaves them, rather than
// searched and sorted again: a five-item pass, 2.3 ms at full speed and
// 9.5 ms at 4× slowed CPU in Chromium.
KV_EXPORT int kv_rank() {
    const web::made now = web::madenow();
    if (npass > 0 && web::holds(passmade, now)) {
        empty(num);
        std::copy(pass, pass + npass, comb);
        i = passloops[0], j = passloops[1], k = passloops[2], m = passloops[3], n = passloops[4];
        t = 0;
        return npass;
    }
    search(num);
    rank(t);
    npass = t;
    t = 0;
    std::copy(comb, comb + npass, pass);
    passmade = now;
    passloops[0] = i, passloops[1] = j, passloops[2] = k, passloops[3] = m, passloops[4] = n;
    return npass;
}

KV_EXPORT int kv_slots() { return num1; }

KV_EXPORT int kv_filter(const char* p, int size) {
    std::istringstream words(gbk(halfwidths(text(p, size), false)));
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
    return give(toutf8(web::listing(comb, s, a)));
}

KV_EXPORT const char* kv_row(const char* p, int size) {
    const weapon* w = web::find(text(p, size));
    return give(w ? toutf8(web::line(pass, (int)(w - pass))) : "");
}

KV_EXPORT const float* kv_curve(const char* p, int size, int from, int to, int step) {
    pts.clear();
    len = 0;
    const weapon* w = web::find(text(p, size));
    if (!w || step <= 0 || from > to || ((long long)to - from) / step >= 100000) return pts.data();
    const int keep = armor0;
    for (long long a = from; a <= to; a += step) {
        armor0 = (int)a;
        pts.push_back(damage3(w->ad, w->adsp, critical(w->crit, leads(w->name)), w->adbk1, w->adbk2, w->ade, w->ape));
    }
    armor0 = keep;
    len = pts.size();
    return pts.data();
}

KV_EXPORT const char* kv_fixed(double v, int prec) {
    char b[numlen];
    setfixed();
    return give(std::string(b, fmtflt(b, v, prec < 0 ? 0 : prec > 9 ? 9 : prec)));
}

KV_EXPORT const char* kv_items() {
    std::string g;
    for (int s = 0; s < pad; s++) {
        if (s) g += ' ';
        g += wp[s].name.sv();
    }
    return give(toutf8(g));
}

KV_EXPORT void kv_warm() { togbk("\xe4\xb8\x80"); }  // 一, which is no item's

// ===== the whole dialogue =====

KV_EXPORT const char* kv_dialogue(const char* p, int size) {
    std::istringstream is(std::string(p && size > 0 ? p : "", p && size > 0 ? (size_t)size : 0));
    std::ostringstream os;
    run(is, os);
    reset();
    npass = 0;
    return give(os.str());
}
