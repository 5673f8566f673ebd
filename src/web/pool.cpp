// SPDX-License-Identifier: GPL-3.0-or-later
// The searches beside the page's pass (pool.h): builds as items, and the
// pool of the pass's size.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/evaluate.h"
#include "model/introsort.h"
#include "model/model.h"
#include "web/gbk.h"
#include "web/pool.h"

// ===== builds as items =====

std::uint32_t web::items(const weapon& w) { return shown(w) ? w.has : 0; }

bool web::parts(std::string_view name, std::string& g, std::uint32_t& bits) {
    std::string utf[maxitems];  // the names of the table in force
    for (int it = 0; it < nitems; it++) utf[it] = toutf8(wp[it].name.sv());
    g.clear();
    bits = 0;
    for (std::string_view rest = name; !rest.empty();) {
        int it = -1;
        for (int q = 0; q < nitems; q++)
            if (!utf[q].empty() && rest.substr(0, utf[q].size()) == utf[q] && (it < 0 || utf[q].size() > utf[it].size()))
                it = q;
        if (it < 0 || (bits >> it & 1)) return false;
        bits |= 1u << it;
        g += wp[it].name.sv();
        rest.remove_prefix(utf[it].size());
    }
    return true;
}

// ===== searches beside the page's pass =====

std::vector<weapon> web::aside::slots;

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
        p.w.assign(comb, comb + t);
    }
    p.made = now;
    static std::vector<key> keys;
    keys.resize((size_t)p.cnt);
    p.hit.clear(), p.adsp.clear(), p.ade.clear(), p.ape.clear(), p.pen.clear(), p.pens.clear();
    for (int s = 0; s < p.cnt; s++) {
        const weapon& w = p.w[s];
        keys[s] = {w.da, s};
        p.hit.push_back(mean(w.ad, critical(w.crit, w.critup)));
        p.adsp.push_back(w.adsp);
        p.ade.push_back(w.ade);
        p.ape.push_back(w.ape);
        const std::pair<int, int> q{w.adbk1, w.adbk2};
        auto it = std::find(p.pens.begin(), p.pens.end(), q);
        p.pen.push_back((int)(it - p.pens.begin()));
        if (it == p.pens.end()) p.pens.push_back(q);
    }
    isort::sort(keys.data(), keys.data() + p.cnt, before);
    p.ranked.resize((size_t)p.cnt);
    for (int r = 0; r < p.cnt; r++) p.ranked[r] = keys[r].at;
    return p;
}
