// SPDX-License-Identifier: GPL-3.0-or-later
// The searches beside the page's pass (pool.h): builds as items, and the
// pool of the pass's size.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/evaluate.h"
#include "model/introsort.h"
#include "model/model.h"
#include "web/pool.h"

// ===== builds as items =====

// Every item's name as one number, compared four bytes at a time.
std::uint32_t web::items(const weapon& w) {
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

// ===== searches beside the page's pass =====

weapon web::aside::slots[nslot];

// Searched with the pass set aside, then each build's figures laid out a
// field a row and ranked once as the console ranks them.
const web::pool& web::searched() {
    static pool p;
    const made now = madenow();
    if (p.cnt >= 0 && holds(p.made, now)) return p;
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
