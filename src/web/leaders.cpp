// SPDX-License-Identifier: GPL-3.0-or-later
// The page's leaders at every armour: which visible builds of the pass's
// size the listing shows at the top there, with the 均伤 it shows for its
// first row (a tie as the reader sees it: the figures alike in their two
// decimals), and which of them the console lists first, worked out with the
// engine's own rating and sort, with the settings in force. Text comes back
// as entry.cpp says.
//
//   const char* kv_leaders(from, to)   for the armours from..to: a line for
//                            each run of armours over which the same builds
//                            lead so, "A B" then their names, the one the
//                            console lists first at A first, the rest in the
//                            search's order; "" when nothing is visible or
//                            the armours are out of range (0..INT32_MAX-1, at
//                            most 100001 of them)
#include <cstdint>
#include <string>
#include <vector>

#include "model/evaluate.h"
#include "model/introsort.h"
#include "model/model.h"
#include "web/entry.h"
#include "web/gbk.h"
#include "web/pool.h"

using web::key;
using web::pool;

namespace {
// The visible builds of the pool tied for the top at each armour of a
// range, and which of them the console lists first.
class leaders {
    const pool& p;
    const int from;
    std::vector<float> share;  // the armour's share for each of the pool's pens, at the armour in force
    bool here = false;         // share is worked out for armor0

    // Armour x in force, every share worked out for it.
    void at(int x) {
        if (x == armor0 && here) return;
        here = true;
        armor0 = x;
        for (size_t q = 0; q < p.pens.size(); q++) share[q] = armour(p.pens[q].first, p.pens[q].second);
    }

    // Build s's 均伤 at the armour in force, as the search rates it.
    float da(int s) const { return persec(p.hit[s], p.adsp[s], share[p.pen[s]], p.ade[s], p.ape[s]); }

public:
    // How far below the first a 均伤 may be and still show alike: a little
    // over 0.01, for the figures' own rounding to double.
    static constexpr double near = 0.0100001;

    std::vector<std::vector<int>> top;  // per armour: the builds tied for the top, in the search's order

    leaders(const pool& pl, int a, int b) : p(pl), from(a), share(pl.pens.size()), top((size_t)(b - a) + 1) {}

    // The one of builds tied at armour x that the console lists first: of
    // those of the greatest 均伤 there, the one its sort puts first.
    int lead(int x, const std::vector<int>& tied) {
        if (tied.size() == 1) return tied[0];
        at(x);
        float hi = da(tied[0]);
        for (int s : tied)
            if (ahead(da(s), hi)) hi = da(s);
        std::vector<int> alike;
        for (int s : tied)
            if (!ahead(hi, da(s))) alike.push_back(s);
        return alike.size() == 1 ? alike[0] : first(alike);
    }

    // The candidates of cand (ascending places) that can lead at some armour
    // of a..b, each armour's top recorded. A build's 均伤 never rises with
    // the armour, and a build shown alike with the first is within 0.01 of
    // it: one that at a is more than that behind the best 均伤 at b leads
    // nowhere in between.
    void scan(int a, int b, const std::vector<int>& cand) {
        at(b);
        float low = da(cand[0]);
        for (int s : cand)
            if (ahead(da(s), low)) low = da(s);
        at(a);
        std::vector<int> keep;
        for (int s : cand)
            if (!((double)da(s) < (double)low - near)) keep.push_back(s);
        if (b - a < 8 || keep.size() <= 48) {
            for (int x = a; x <= b; x++) best(x, keep);
            return;
        }
        const int mid = a + (b - a) / 2;
        scan(a, mid, keep);
        scan(mid + 1, b, keep);
    }

    // Records the builds of cand that the listing shows with the first
    // row's 均伤 at armour x: those of the greatest 均伤, and those within
    // 0.01 of it that show the same figure.
    void best(int x, const std::vector<int>& cand) {
        at(x);
        float hi = da(cand[0]);
        for (int s : cand)
            if (ahead(da(s), hi)) hi = da(s);
        const std::string shown = web::figure(hi);
        std::vector<int>& tied = top[x - from];
        for (int s : cand) {
            const float v = da(s);
            if (v == hi || (!((double)v < (double)hi - near) && web::figure(v) == shown)) tied.push_back(s);
        }
    }

    // Which of builds of one 均伤 at the armour in force the console lists
    // first: its sort of every build of the pool, followed only as far as
    // that decides (isort::first).
    int first(const std::vector<int>& tied) const {
        static std::vector<key> keys;
        keys.resize((size_t)p.cnt);
        static std::vector<char> in;
        in.assign((size_t)p.cnt, 0);
        for (int s : tied) in[s] = 1;
        for (int s = 0; s < p.cnt; s++) keys[s] = {da(s), s};
        auto pick = [](const key& e) { return in[e.at] != 0; };
        return isort::first(keys.data(), keys.data() + p.cnt, web::before, pick, keys[tied[0]])->at;
    }
};
}  // namespace

KV_EXPORT const char* kv_leaders(int from, int to) {
    // The armours are walked one past the last: the last int is no armour.
    if (from < 0 || from > to || to - from > 100000 || to == INT32_MAX) return web::give("");
    const pool& p = web::searched();

    // The visible builds: the pass's slots hold the pool's builds in the
    // ranking's order (none, for a pass not ranked with these settings).
    static std::vector<char> seen;
    seen.assign((size_t)p.cnt, 0);
    for (int r = 0; r < p.cnt; r++) {
        if (!web::shown(comb[r])) continue;
        if (!(comb[r].name == p.w[p.ranked[r]].name.sv())) return web::give("");
        seen[p.ranked[r]] = 1;
    }
    std::vector<int> cand;
    for (int s = 0; s < p.cnt; s++)
        if (seen[s]) cand.push_back(s);
    if (cand.empty()) return web::give("");

    const int keep = armor0;
    leaders l(p, from, to);
    l.scan(from, to, cand);

    // A line for each run of armours with the same top, named with the
    // console's first at its start.
    std::string g;
    for (int x = from, start = from; x <= to; x++) {
        const std::vector<int>& tied = l.top[x - from];
        if (x < to && l.top[x + 1 - from] == tied) continue;
        const int f = l.lead(start, tied);
        g += std::to_string(start) + ' ' + std::to_string(x);
        (g += ' ') += p.w[f].name.sv();
        for (int s : tied)
            if (s != f) (g += ' ') += p.w[s].name.sv();
        g += '\n';
        start = x + 1;
    }
    armor0 = keep;
    return web::give(toutf8(g));
}
