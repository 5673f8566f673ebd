// SPDX-License-Identifier: GPL-3.0-or-later
// The page's answers about one build: the builds that complete the items
// held, the order in which to buy a build's items, and a build's row in the
// ranking of its own size. Each is read off the console's rankings of the
// sizes involved (pool.h), with the settings in force; gains are those of
// the shown 均伤. Items and text cross as answers.cpp says.
//
//   const char* kv_complete(held, out)   the best builds of the pass's size
//                            that hold every item held and no item left out
//                            (out), in the console's order: ten, and those
//                            after them tied with the tenth on the shown
//                            均伤 (all of them where there are fewer); a line
//                            each: the gain over the held build (as
//                            kv_upgrades gives it), a tab, the build's line
//                            as the console lists it. "" when none is held.
//   const char* kv_order(p, size)   the order in which to buy the items of the
//                            build of that name (of any size), or of the
//                            first visible build of the pass for an empty
//                            name: a line a step k, for the one item that
//                            makes, with the items of the steps before, the
//                            build of k items that the console ranks first
//                            among builds of k items: the item's number, a
//                            tab, the gain over the step before ("" for the
//                            first), a tab, the item's price where every item
//                            of the build bought has one (else empty), a tab,
//                            that build's line as the console lists it among
//                            builds of k items. "" if there is no such build.
//   const char* kv_sized(p, size)   the build of that name (of any size): its
//                            size, a tab, its line as the console lists it
//                            among builds of its size; "" if none
#include <algorithm>
#include <cstdint>
#include <string>

#include "model/model.h"
#include "web/entry.h"
#include "web/gbk.h"
#include "web/pool.h"

using web::give;

// ===== completing the items held =====

KV_EXPORT const char* kv_complete(int held, int out) {
    const std::uint32_t h = (std::uint32_t)held & (nitems < 32 ? (1u << nitems) - 1 : ~0u), x = (std::uint32_t)out & ~h;
    const int cnt = web::count(h);
    if (!cnt || cnt > num) return give("");
    std::string base;
    const web::sized& own = web::ranked(cnt);
    for (size_t r = 0; r < own.w.size(); r++)
        if (own.bits[r] == h) base = web::figure(own.w[r].da);
    const web::sized& z = web::ranked(num);
    std::string g, tenth;
    int rows = 0;
    for (size_t r = 0; r < z.w.size(); r++) {
        const std::uint32_t b = z.bits[r];
        if ((b & h) != h || (b & x)) continue;
        const std::string f = web::figure(z.w[r].da);
        if (rows >= 10 && f != tenth) break;
        if (++rows == 10) tenth = f;
        g += web::gain(f, base) + '\t' + web::line(z, (int)r) + '\n';
    }
    return give(toutf8(g));
}

// ===== the order to buy =====

KV_EXPORT const char* kv_order(const char* p, int size) {
    const std::string_view name = web::text(p, size);
    std::uint32_t want = 0;
    if (name.empty()) {
        const weapon* top = std::find_if(comb, comb + num1, web::shown);
        if (top != comb + num1) want = web::items(*top);
    } else {
        const auto [x, r] = web::named(name);
        if (r >= 0) want = web::ranked(x).bits[(size_t)r];
    }
    std::string g, before;
    std::uint32_t have = 0;
    for (int step = 1; step <= web::count(want); step++) {
        const web::sized& z = web::ranked(step);
        size_t r = 0;
        while (r < z.bits.size() && ((z.bits[r] & have) != have || (z.bits[r] & ~want))) r++;
        if (r == z.bits.size()) return give("");
        int it = 0;
        while (!((z.bits[r] & ~have) >> it & 1)) it++;
        const std::string f = web::figure(z.w[r].da);
        g += std::to_string(it) + '\t' + (step > 1 ? web::gain(f, before) : "") + '\t' + web::stepprice(want, it) + '\t'
             + web::line(z, (int)r) + '\n';
        have = z.bits[r];
        before = f;
    }
    return give(toutf8(g));
}

// ===== a build in its own size =====

KV_EXPORT const char* kv_sized(const char* p, int size) {
    const auto [x, r] = web::named(web::text(p, size));
    if (r < 0) return give("");
    return give(std::to_string(x) + '\t' + toutf8(web::line(web::ranked(x), r)));
}
