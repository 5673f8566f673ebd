// SPDX-License-Identifier: GPL-3.0-or-later
// The page's answers beyond the console's listing: builds left out by item,
// the next item to buy, the leader at every armour, a pinned build against
// the top of the view, and the view as CSV. Each is worked out with the
// engine's own search, ranking and listing, with the settings in force. A
// search made here for another question leaves the page's pass (comb, the
// counters) as it found it. Items cross as bits (bit it: item it), so they
// are matched as items, never as bytes of a name; a build's name comes in
// as (p, size), as entry.cpp takes it; text comes back as UTF-8, kv_len()
// bytes, and stays valid until the next call.
//
//   int kv_leave(items)      hides, as a filter does, every visible build of
//                            the pass that holds one of the items; the builds
//                            left visible (0: none). Positions are kept.
//   const char* kv_upgrades(held)   for each item not held, in the order the
//                            console ranks builds of one item more than held:
//                            the item's number, a tab, the gain of 均伤 over
//                            the held items alone ("+d.dd (+p.pp%)", empty
//                            when none is held), a tab, then the build's line
//                            as the console lists it in that ranking; a line
//                            each. "" for more than four held.
//   const char* kv_leaders(from, to)   for the armours from..to: a line for
//                            each run of armours with the same leader, "A B"
//                            then the names of the visible builds of the
//                            pass's size that tie for the top there, the
//                            console's first at each of A..B first, the rest
//                            in the search's order; "" when nothing is visible
//                            or the armours are out of range (0..INT32_MAX-1,
//                            at most 100001 of them)
//   const char* kv_gap(p, size)   the build of that name in the pass against the
//                            first visible build: "+d.dd\t+p.pp%" (the
//                            percentage empty where the top's 均伤 is 0);
//                            "" if there is no such build or nothing visible
//   const char* kv_csv()     the visible builds of the pass as CSV: the column
//                            labels (the last one NO), then a line a build,
//                            its twelve fields as the listing prints them
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/evaluate.h"
#include "model/introsort.h"
#include "model/model.h"
#include "streams/streams.h"
#include "web/entry.h"
#include "web/gbk.h"

using web::give;

// ===== builds as items =====

// The items of a build as bits, read off its name four bytes an item (every
// item's name is four bytes); 0 for a hidden or empty record.
static std::uint32_t items(const weapon& w) {
    static std::uint32_t code[pad];  // each item's name as one number
    if (!code[0])
        for (int it = 0; it < pad; it++) std::memcpy(&code[it], wp[it].name.b, 4);
    if (w.name.n == 0 || w.name.n % 4) return 0;
    std::uint32_t bits = 0;
    for (int p = 0; p < w.name.n; p += 4) {
        std::uint32_t c;
        std::memcpy(&c, w.name.b + p, 4);
        const int it = (int)(std::find(code, code + pad, c) - code);
        if (it == pad) return 0;
        bits |= 1u << it;
    }
    return bits;
}

// A build of the pass that the listing shows (neither hidden nor empty).
static bool shown(const weapon& w) { return !w.name.empty() && !(w.name == hidden); }

// ===== searches beside the page's pass =====

// While one lives, the page's pass (the result slots and the counters) is
// set aside; it is put back when it ends.
class aside {
    static weapon slots[nslot];
    int c[8];

public:
    aside() : c{num1, t, i, j, k, m, n, num} { std::copy(comb, comb + nslot, slots); }
    ~aside() {
        std::copy(slots, slots + nslot, comb);
        num1 = c[0], t = c[1], i = c[2], j = c[3], k = c[4], m = c[5], n = c[6], num = c[7];
    }
    aside(const aside&) = delete;
    aside& operator=(const aside&) = delete;
};
weapon aside::slots[nslot];

// The builds of the pass's size in the search's order, as the console's
// ranking receives them, with the settings in force, and what rating them
// at other armours needs; kept until a setting changes.
struct pool {
    web::made made{};
    int cnt = -1;
    weapon w[nslot];
    int ranked[nslot];          // the places of the builds in the order the pass ranks them
    // Each build as the damage rule reads it at any armour, a field a row,
    // its penetration as its place in pens.
    std::vector<double> hit;    // mean hit before armour (mean())
    std::vector<float> adsp;
    std::vector<int> ade, ape, pen;
    std::vector<std::pair<int, int>> pens;  // the distinct penetrations (flat, percent)
};

// A build in the ranking's sort: its 均伤 at one armour, and its place in
// the search's order. Sorting these the ranking's way puts the builds in
// the ranking's order, as only 均伤 is compared.
struct key {
    float da;
    int at;
};

// The ranking's comparison on keys (a lambda, so that the sort inlines it).
static constexpr auto before = [](const key& u, const key& v) { return ahead(u.da, v.da); };

static const pool& searched() {
    static pool p;
    const web::made now = web::madenow();
    if (p.cnt >= 0 && web::holds(p.made, now)) return p;
    {
        aside a;
        search(num);
        p.cnt = t;
        std::copy(comb, comb + t, p.w);
    }
    p.made = now;
    static key keys[nslot];
    p.hit.clear(), p.adsp.clear(), p.ade.clear(), p.ape.clear(), p.pen.clear(), p.pens.clear();
    for (int s = 0; s < p.cnt; s++) {
        const weapon& w = p.w[s];
        keys[s] = {w.da, s};
        p.hit.push_back(mean(w.ad, critical(w.crit, leads(w.name))));
        p.adsp.push_back(w.adsp);
        p.ade.push_back(w.ade);
        p.ape.push_back(w.ape);
        const std::pair<int, int> q{w.adbk1, w.adbk2};
        auto it = std::find(p.pens.begin(), p.pens.end(), q);
        p.pen.push_back((int)(it - p.pens.begin()));
        if (it == p.pens.end()) p.pens.push_back(q);
    }
    isort::sort(keys, keys + p.cnt, before);
    for (int r = 0; r < p.cnt; r++) p.ranked[r] = keys[r].at;
    return p;
}

// ===== builds left out =====

KV_EXPORT int kv_leave(int out) {
    int left = 0;
    for (int s = 0; s < num1; s++) {
        if (!shown(comb[s])) continue;
        if (items(comb[s]) & (std::uint32_t)out) comb[s].name = nm(hidden.data());
        else left++;
    }
    return left;
}

// ===== the next item =====

// d as a signed figure with two decimals.
static std::string signed2(double d, const char* unit = "") {
    char b[64];
    std::snprintf(b, sizeof b, "%+.2f%s", d, unit);
    return b;
}

KV_EXPORT const char* kv_upgrades(int held) {
    const std::uint32_t h = (std::uint32_t)held & ((1u << pad) - 1);
    int cnt = 0;
    for (std::uint32_t b = h; b; b &= b - 1) cnt++;
    if (cnt > 4) return give("");
    aside a;
    float base = 0;  // the held items' own 均伤
    if (cnt) {
        search(cnt);
        for (int s = 0; s < t; s++)
            if (items(comb[s]) == h) base = comb[s].da;
    }
    search(cnt + 1);
    rank(t);
    std::string g;
    for (int s = 0; s < t; s++) {
        const std::uint32_t b = items(comb[s]);
        if ((b & h) != h) continue;
        int it = 0;
        while (!((b & ~h) >> it & 1)) it++;
        g += std::to_string(it) + '\t';
        if (cnt) {
            const double d = (double)comb[s].da - base;
            g += signed2(d) + (base != 0 ? " (" + signed2(d / base * 100, "%") + ")" : "");
        }
        g += '\t' + web::line(comb, s) + '\n';
    }
    return give(toutf8(g));
}

// ===== the leader at every armour =====

namespace {
// The visible builds of the pool tied for the top at each armour of a
// range, and which of them the console lists first.
class leaders {
    const pool& p;
    const int from;
    std::vector<float> share;  // the armour's share for each of the pool's pens, at the armour in force

    // Armour x in force, every share worked out for it.
    void at(int x) {
        armor0 = x;
        for (size_t q = 0; q < p.pens.size(); q++) share[q] = armour(p.pens[q].first, p.pens[q].second);
    }

    // Build s's 均伤 at the armour in force, as the search rates it.
    float da(int s) const { return persec(p.hit[s], p.adsp[s], share[p.pen[s]], p.ade[s], p.ape[s]); }

public:
    std::vector<std::vector<int>> top;  // per armour: the builds tied for the top, in the search's order
    std::vector<int> lead;              // per armour: the one of them the console lists first

    leaders(const pool& pl, int a, int b)
        : p(pl), from(a), share(pl.pens.size()), top((size_t)(b - a) + 1), lead((size_t)(b - a) + 1) {}

    // The candidates of cand (ascending places) that can lead at some armour
    // of a..b, each armour's top recorded. A build's 均伤 never rises with
    // the armour, so one that at a is behind the best 均伤 at b leads
    // nowhere in between.
    void scan(int a, int b, const std::vector<int>& cand) {
        at(b);
        float low = da(cand[0]);
        for (int s : cand)
            if (ahead(da(s), low)) low = da(s);
        at(a);
        std::vector<int> keep;
        for (int s : cand)
            if (!ahead(low, da(s))) keep.push_back(s);
        if (b - a < 8 || keep.size() <= 48) {
            for (int x = a; x <= b; x++) best(x, keep);
            return;
        }
        const int mid = a + (b - a) / 2;
        scan(a, mid, keep);
        scan(mid + 1, b, keep);
    }

    // Records the builds of cand tied for the top at armour x, and the
    // first of them as the console lists them.
    void best(int x, const std::vector<int>& cand) {
        at(x);
        std::vector<int>& tied = top[x - from];
        float hi = 0;
        for (int s : cand) {
            const float v = da(s);
            if (tied.empty() || ahead(v, hi)) {
                tied.assign(1, s);
                hi = v;
            } else if (!ahead(hi, v)) {
                tied.push_back(s);
            }
        }
        lead[x - from] = tied.size() == 1 ? tied[0] : first(tied);
    }

    // Which of builds tied at the armour in force the console lists first:
    // its sort of every build of the pool, followed only as far as that
    // decides (isort::first).
    int first(const std::vector<int>& tied) const {
        static key keys[nslot];
        static std::vector<char> in;
        in.assign((size_t)p.cnt, 0);
        for (int s : tied) in[s] = 1;
        for (int s = 0; s < p.cnt; s++) keys[s] = {da(s), s};
        auto pick = [](const key& e) { return in[e.at] != 0; };
        return isort::first(keys, keys + p.cnt, before, pick, keys[tied[0]])->at;
    }
};
}  // namespace

KV_EXPORT const char* kv_leaders(int from, int to) {
    // The armours are walked one past the last: the last int is no armour.
    if (from < 0 || from > to || to - from > 100000 || to == INT32_MAX) return give("");
    const pool& p = searched();

    // The visible builds: the pass's slots hold the pool's builds in the
    // ranking's order (none, for a pass not ranked with these settings).
    static std::vector<char> seen;
    seen.assign((size_t)p.cnt, 0);
    for (int r = 0; r < p.cnt; r++) {
        if (!shown(comb[r])) continue;
        if (!(comb[r].name == p.w[p.ranked[r]].name.sv())) return give("");
        seen[p.ranked[r]] = 1;
    }
    std::vector<int> cand;
    for (int s = 0; s < p.cnt; s++)
        if (seen[s]) cand.push_back(s);
    if (cand.empty()) return give("");

    const int keep = armor0;
    leaders l(p, from, to);
    l.scan(from, to, cand);
    armor0 = keep;

    // A line for each run of armours with the same top and the same first.
    std::string g;
    for (int x = from, start = from; x <= to; x++) {
        const std::vector<int>& tied = l.top[x - from];
        const int f = l.lead[x - from];
        if (x < to && l.top[x + 1 - from] == tied && l.lead[x + 1 - from] == f) continue;
        g += std::to_string(start) + ' ' + std::to_string(x);
        (g += ' ') += p.w[f].name.sv();
        for (int s : tied)
            if (s != f) (g += ' ') += p.w[s].name.sv();
        g += '\n';
        start = x + 1;
    }
    return give(toutf8(g));
}

// ===== a pinned build against the top =====

KV_EXPORT const char* kv_gap(const char* p, int size) {
    const weapon* w = web::find(web::text(p, size));
    const weapon* top = std::find_if(comb, comb + num1, shown);
    if (!w || top == comb + num1) return give("");
    const double d = (double)w->da - top->da;
    return give(signed2(d) + '\t' + (top->da != 0 ? signed2(d / top->da * 100, "%") : ""));
}

// ===== the view as CSV =====

// The fields of a listing line, blanks at their ends dropped, joined by
// commas. No field holds a comma or a quote: they are item names, figures
// and NO：k.
static void fields(std::string& g, std::string_view l, std::string_view last) {
    for (size_t f = 0; f <= l.size();) {
        size_t e = l.find('\t', f);
        if (e == std::string_view::npos) e = l.size();
        std::string_view v = l.substr(f, e - f);
        while (!v.empty() && blank(v.front())) v.remove_prefix(1);
        while (!v.empty() && blank(v.back())) v.remove_suffix(1);
        if (f) g += ',';
        g += v.empty() && e == l.size() ? last : v;
        f = e + 1;
    }
    g += '\n';
}

KV_EXPORT const char* kv_csv() {
    const std::string all = web::listing(comb, 0, num1);
    std::string g;
    size_t b = 0;
    for (int l = 0; l < 2; l++) b = all.find('\n', b) + 1;  // past the settings line and the blank one
    for (int l = 0; b < all.size(); l++) {
        size_t e = all.find('\n', b);
        if (e == b || e == std::string::npos) break;  // the empty line that ends the listing
        fields(g, std::string_view(all).substr(b, e - b), l == 0 ? "NO" : "");
        b = e + 1;
    }
    return give(toutf8(g));
}
