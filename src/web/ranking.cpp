// SPDX-License-Identifier: GPL-3.0-or-later
// The page's pass: the ranking as the console runs it after its
// questions, its filter and its listing, and a build's line and curve in
// it. Text as entry.cpp says.
//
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
//   const char* kv_row(p, size)   that build's line as the listing prints it
//                            in this pass, filtered out or not; "" if none
//   const float* kv_curve(p, size, from, to, step)   that build's 均伤 (in
//                            the pass, or of another size) at each armour
//                            from..to by step, kv_len() of them; none if no
//                            such build, or no such range
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/text.h"
#include "model/evaluate.h"
#include "model/model.h"
#include "streams/streams.h"
#include "web/entry.h"
#include "web/gbk.h"
#include "web/pool.h"

// ===== state =====

static std::vector<weapon> pass;  // the ranked pass before any filter, for pins and curves
static int npass;              // builds in pass
static web::made passmade;     // the settings pass was searched with
static int passloops[5];       // the search's loop counters (i, j, k, m, n) as it left them

// ===== helpers =====

web::made web::madenow() {
    return {ad0, armor0, adepb, ademq, adesx, num, apsd0, apsd1, tables};
}

bool web::holds(const made& then, const made& now) { return std::memcmp(&then, &now, sizeof now) == 0; }

void web::forget() { npass = 0; }

// Run f with the dialogue writing into a string; returns the bytes written.
template <class F>
static std::string capture(F f) {
    std::string out;
    conbind(std::string_view(), out);
    f();
    flush();
    return out;
}

// UTF-8 text as GBK. Build names, and words that are item names, are
// made of the items' names, whose forms are known: those are converted
// without the whole table of GBK, which only other text needs.
static std::string gbk(std::string_view s) {
    std::string g;
    std::uint32_t bits;
    return web::parts(s, g, bits) ? g : togbk(s);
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
        std::copy(pass.begin(), pass.begin() + npass, comb);
        i = passloops[0], j = passloops[1], k = passloops[2], m = passloops[3], n = passloops[4];
        t = 0;
        return npass;
    }
    // Ranked into the copy, then copied back: the records are read once
    // each in the ranking's order, rather than moved in place and copied.
    search(num);
    npass = t;
    t = 0;
    pass.resize((size_t)npass);
    rankinto(npass, pass.data());
    std::copy(pass.begin(), pass.end(), comb);
    passmade = now;
    passloops[0] = i, passloops[1] = j, passloops[2] = k, passloops[3] = m, passloops[4] = n;
    return npass;
}

KV_EXPORT int kv_slots() { return num1; }

KV_EXPORT int kv_filter(const char* p, int size) {
    const std::string words = gbk(web::halfwidths(web::text(p, size), false));
    for (size_t b = 0;;) {  // each word in turn, as the command prompt reads them
        while (b < words.size() && blank((unsigned char)words[b])) b++;
        if (b == words.size()) break;
        size_t e = b;
        while (e < words.size() && !blank((unsigned char)words[e])) e++;
        std::string a = words.substr(b, e - b);
        b = e;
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
    return web::give(toutf8(web::listing(comb, s, a)));
}

KV_EXPORT const char* kv_row(const char* p, int size) {
    const weapon* w = web::find(web::text(p, size));
    return web::give(w ? toutf8(web::line(pass.data(), (int)(w - pass.data()))) : "");
}

KV_EXPORT const float* kv_curve(const char* p, int size, int from, int to, int step) {
    static std::vector<float> pts;  // the figures, kept between calls for their room
    pts.clear();
    const weapon* w = web::build(web::text(p, size));
    if (!w || step <= 0 || from > to || ((long long)to - from) / step >= 100000) return web::give(pts);
    const int keep = armor0;
    for (long long a = from; a <= to; a += step) {
        armor0 = (int)a;
        pts.push_back(damage3(w->ad, w->adsp, critical(w->crit, w->critup), w->adbk1, w->adbk2, w->ade, w->ape));
    }
    armor0 = keep;
    return web::give(pts);
}
