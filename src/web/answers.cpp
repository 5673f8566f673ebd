// SPDX-License-Identifier: GPL-3.0-or-later
// The page's answers beyond the console's listing: builds left out by item,
// the next item to buy, and a pinned build of any size against the top of
// the view (the leader at every armour is leaders.cpp's, the view as CSV
// order.cpp's). Each is worked out with the engine's own search, ranking
// and listing, with the settings in force; a search made here for another
// question leaves the page's pass as it found it (pool.h). Items cross as bits (bit it: item
// it); a build's name comes in as (p, size), as entry.cpp takes it; text
// comes back as UTF-8, kv_len() bytes, and stays valid until the next call.
//
//   int kv_leave(items)      hides, as a filter does, every visible build of
//                            the pass that holds one of the items; the builds
//                            left visible (0: none). Positions are kept.
//   const char* kv_upgrades(held, out)   first, when items are held, "-", three
//                            tabs and the held build's line as the console
//                            lists it among builds of its size; then for
//                            each item neither held nor left out (out), in
//                            the order the console ranks builds of one item
//                            more than held: the item's number, a tab, the
//                            gain of the shown 均伤 over the held build's
//                            shown 均伤 ("+d.dd (+p.pp%)", the percentage
//                            left out where that shows 0.00; all empty when
//                            none is held), a tab, the item's price where
//                            every item of the build has one (else empty),
//                            a tab, then the build's line as the console
//                            lists it in that ranking; a line each. "" for
//                            more than four held.
//   const char* kv_gap(p, size)   the build of that name (in the pass, or of
//                            another size in the ranking of its size)
//                            against the first visible build, their shown
//                            均伤 apart: "+d.dd\t+p.pp%" (the percentage
//                            empty where the top shows 0.00); "" if there is
//                            no such build or nothing visible
#include <algorithm>
#include <cstdint>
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

KV_EXPORT const char* kv_upgrades(int held, int out) {
    const std::uint32_t h = (std::uint32_t)held & (nitems < 32 ? (1u << nitems) - 1 : ~0u), x = (std::uint32_t)out & ~h;
    const int cnt = web::count(h);
    if (cnt > 4) return give("");
    std::string g, base;  // base: the held build's 均伤 as shown
    if (cnt) {
        const web::sized& z = web::ranked(cnt);
        for (size_t r = 0; r < z.w.size(); r++)
            if (z.bits[r] == h) {
                base = web::figure(z.w[r].da);
                g += "-\t\t\t" + web::line(z, (int)r) + '\n';
            }
    }
    const web::sized& z = web::ranked(cnt + 1);
    for (size_t r = 0; r < z.w.size(); r++) {
        const std::uint32_t b = z.bits[r];
        if ((b & h) != h || (b & x)) continue;
        int it = 0;
        while (!((b & ~h) >> it & 1)) it++;
        g += std::to_string(it) + '\t';
        if (cnt) g += web::gain(web::figure(z.w[r].da), base);
        g += '\t' + web::stepprice(b, it) + '\t' + web::line(z, (int)r) + '\n';
    }
    return give(toutf8(g));
}

// ===== a pinned build against the top =====

KV_EXPORT const char* kv_gap(const char* p, int size) {
    const weapon* w = web::build(web::text(p, size));
    const weapon* top = std::find_if(comb, comb + num1, shown);
    if (!w || top == comb + num1) return give("");
    const std::string g = web::gain(web::figure(w->da), web::figure(top->da));
    const size_t at = g.find(" (");  // "+d.dd (+p.pp%)", or "+d.dd" alone
    if (at == std::string::npos) return give(g.empty() ? "" : g + '\t');
    return give(g.substr(0, at) + '\t' + g.substr(at + 2, g.size() - at - 3));
}
