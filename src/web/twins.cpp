// SPDX-License-Identifier: GPL-3.0-or-later
// Twins: items whose values and rules are all equal, and the builds that
// differ only by them, which the page's view (order.cpp) folds into one
// row named with them all (电刀/飓风).
#include "web/twins.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "model/model.h"
#include "web/pool.h"

// ===== items alike =====

// An item's values and rules, as a build takes them: its on-hit damage
// is a question's answer where its rule says so.
bool web::alike(int a, int b) {
    const weapon &x = wp[a], &y = wp[b];
    const rule &r = wr[a], &q = wr[b];
    const auto hit = [](const rule& u) { return u.ask == 1 ? adepb : u.ask == 2 ? ademq : u.ask == 3 ? adesx : u.hit; };
    return x.ad == y.ad && x.adsp == y.adsp && x.crit == y.crit && x.adbk1 == y.adbk1 && x.adbk2 == y.adbk2
        && x.ade == y.ade && x.ape == y.ape && r.pen == q.pen && r.stack == q.stack && hit(r) == hit(q)
        && r.tru == q.tru && r.critd == q.critd && r.price == q.price;
}

// Each item's twin class: the first item whose values and rules are its own.
void web::classes(int cls[maxitems]) {
    for (int a = 0; a < nitems; a++) {
        cls[a] = a;
        for (int b = 0; b < a; b++)
            if (alike(a, b)) {
                cls[a] = b;
                break;
            }
    }
}

// ===== builds alike =====

// A build's twins' key, as its classes (classes()) make it.
web::twinkey web::keyof(const weapon& w, const int cls[maxitems]) {
    twinkey key{};
    const std::uint32_t bits = web::items(w);
    int c[maxitems], held = 0;  // the classes of the build's items
    for (int it = 0; it < nitems; it++)
        if (bits >> it & 1) c[held++] = cls[it];
    std::sort(c, c + held);
    for (int x = 0; x < held; x++) key.sig = key.sig * 64 + (std::uint64_t)c[x] + 1;
    std::memcpy(&key.adsp, &w.adsp, 4);
    std::memcpy(&key.da, &w.da, 4);
    key.ad = w.ad, key.crit = w.crit, key.adbk1 = w.adbk1, key.adbk2 = w.adbk2, key.ade = w.ade, key.ape = w.ape;
    key.critup = w.critup;
    return key;
}

// The name of a folded row: the first build's items in its name's order,
// each that has twins in the row written with them, joined by "/".
std::string web::folded(const weapon& first, std::uint32_t all, const int cls[maxitems]) {
    const std::uint32_t mine = web::items(first);
    const std::string_view name = first.name.sv();
    std::string g;
    for (size_t p = 0; p < name.size();) {
        int it = 0;  // the build's item whose name stands at p
        while (it < nitems && !((mine >> it & 1) && wp[it].name.n && name.substr(p, wp[it].name.n) == wp[it].name.sv())) it++;
        if (it == nitems) return std::string(name);  // not its items' names: as it is
        std::string alt;
        int cnt = 0;
        for (int o = 0; o < nitems; o++) {
            if (!(all >> o & 1) || cls[o] != cls[it] || (o != it && (mine >> o & 1))) continue;
            if (cnt++) alt += '/';
            alt += wp[o].name.sv();
        }
        g += cnt > 1 ? alt : std::string(wp[it].name.sv());
        p += wp[it].name.n;
    }
    return g;
}
