// SPDX-License-Identifier: GPL-3.0-or-later
// The page's answers beyond the console's listing: builds left out by item,
// the next item to buy, and a pinned build against the top of the view
// (the leader at every armour is leaders.cpp's, the view as CSV
// order.cpp's). Each is worked out with the engine's own search, ranking
// and listing, with the settings in force; a search made here for another
// question leaves the page's pass as it found it (pool.h). Items cross as bits (bit it: item
// it); a build's name comes in as (p, size), as entry.cpp takes it; text
// comes back as UTF-8, kv_len() bytes, and stays valid until the next call.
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
//   const char* kv_gap(p, size)   the build of that name in the pass against
//                            the first visible build: "+d.dd\t+p.pp%" (the
//                            percentage empty where the top's 均伤 is 0);
//                            "" if there is no such build or nothing visible
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/evaluate.h"
#include "model/model.h"
#include "streams/streams.h"
#include "web/entry.h"
#include "web/gbk.h"
#include "web/pool.h"

using web::give;
using web::items;
using web::shown;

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
    web::aside a;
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

// ===== a pinned build against the top =====

KV_EXPORT const char* kv_gap(const char* p, int size) {
    const weapon* w = web::find(web::text(p, size));
    const weapon* top = std::find_if(comb, comb + num1, shown);
    if (!w || top == comb + num1) return give("");
    const double d = (double)w->da - top->da;
    return give(signed2(d) + '\t' + (top->da != 0 ? signed2(d / top->da * 100, "%") : ""));
}
