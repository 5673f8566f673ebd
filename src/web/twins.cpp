// SPDX-License-Identifier: GPL-3.0-or-later
// Twins: items whose values and rules are all equal, and the builds that
// differ only by them, which the page's view (order.cpp) folds into one
// row named with them all (电刀/飓风).
#include "web/twins.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "model/evaluate.h"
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

// A build's twins' key, as its classes (classes()) make it: how many of
// its items are of each class, three bits a class (a build holds at most
// five), classes 0-20 in sig and the rest in sig2, so that no order of the
// items need be found.
web::twinkey web::keyof(const weapon& w, const int cls[maxitems]) {
    twinkey key{};
    for (std::uint32_t bits = w.has; bits; bits &= bits - 1) {
        const int c = cls[__builtin_ctz(bits)];  // the class of the lowest item left
        if (c < 21) key.sig += std::uint64_t{1} << (3 * c);
        else key.sig2 += std::uint64_t{1} << (3 * (c - 21));
    }
    std::memcpy(&key.adsp, &w.adsp, 4);
    std::memcpy(&key.da, &w.da, 4);
    key.ad = w.ad, key.crit = w.crit, key.adbk1 = w.adbk1, key.adbk2 = w.adbk2, key.ade = w.ade, key.ape = w.ape;
    key.critup = w.critup;
    return key;
}

// In a ranked pass, builds of equal 均伤 stand together, and twins have
// equal 均伤: so each run of them is grouped on its own, a short run by
// comparing each build with the run's rows so far, a long one through a
// hash. Builds that are not in the ranking's order are one run.
std::vector<int> web::rows(const std::vector<int>& all, const int cls[maxitems]) {
    const size_t cnt = all.size();
    std::vector<int> head(cnt);
    bool ranked = true;
    for (size_t x = 1; x < cnt && ranked; x++) ranked = !ahead(comb[all[x]].da, comb[all[x - 1]].da);
    std::vector<twinkey> key;  // the keys of a run's builds
    constexpr size_t shortrun = 8;
    for (size_t b = 0, e; b < cnt; b = e) {
        e = b + 1;
        if (!ranked) e = cnt;
        else
            while (e < cnt && !ahead(comb[all[e - 1]].da, comb[all[e]].da)) e++;
        head[b] = (int)b;
        if (e - b == 1) continue;  // most builds: a 均伤 of their own
        key.clear();
        for (size_t x = b; x < e; x++) key.push_back(keyof(comb[all[x]], cls));
        if (e - b <= shortrun) {
            for (size_t x = b; x < e; x++) {
                size_t h = b;
                while (h < x && !(head[h] == (int)h && key[h - b] == key[x - b])) h++;
                head[x] = (int)h;
            }
        } else {
            std::unordered_map<twinkey, int, twinhash> first(e - b);
            for (size_t x = b; x < e; x++) head[x] = first.emplace(key[x - b], (int)x).first->second;
        }
    }
    return head;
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
