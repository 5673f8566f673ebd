// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's answers (answers.cpp, leaders.cpp) search beside the
// page's pass: a build's items as bits, the pass set aside while another
// search runs, and the builds of the pass's size with what rating them at
// other armours needs. A search made here leaves the page's pass (comb,
// the counters) as it found it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/evaluate.h"
#include "model/model.h"
#include "web/entry.h"

namespace web {

// ===== builds as items =====

// The items of a build as bits (bit it: item it), as the search marked
// them; 0 for a hidden or empty record.
std::uint32_t items(const weapon& w);

// A build's name in UTF-8 read as the names of items in force, at each
// place the longest that fits (one may begin another's: 无, 无尽): its
// GBK bytes in g and its items in bits; false when a part of it is no
// item's name or an item comes twice.
bool parts(std::string_view name, std::string& g, std::uint32_t& bits);

// A build of the pass that the listing shows (neither hidden nor empty).
inline bool shown(const weapon& w) { return !w.name.empty() && !(w.name == hidden); }

// ===== searches beside the page's pass =====

// While one lives, the page's pass (the result slots it covers and the
// counters) is set aside; it is put back when it ends.
class aside {
    static std::vector<weapon> slots;
    int c[8];

public:
    aside() : c{num1, t, i, j, k, m, n, num} { slots.assign(comb, comb + num1); }
    ~aside() {
        std::copy(slots.begin(), slots.end(), comb);
        num1 = c[0], t = c[1], i = c[2], j = c[3], k = c[4], m = c[5], n = c[6], num = c[7];
    }
    aside(const aside&) = delete;
    aside& operator=(const aside&) = delete;
};

// The builds of the pass's size in the search's order, as the console's
// ranking receives them, with the settings in force, and what rating them
// at other armours needs; kept until a setting changes.
struct pool {
    web::made made{};
    int cnt = -1;
    std::vector<weapon> w;
    std::vector<int> ranked;    // the places of the builds in the order the pass ranks them
    // Each build as the damage rule reads it at any armour, a field a row,
    // its penetration as its place in pens.
    std::vector<double> hit;    // mean hit before armour (mean())
    std::vector<float> adsp;
    std::vector<int> ade, ape, pen;
    std::vector<std::pair<int, int>> pens;  // the distinct penetrations (flat, percent)
};

// The pool for the settings in force, searched again only when one
// changed.
const pool& searched();

// A build in the ranking's sort: its 均伤 at one armour, and its place in
// the search's order. Sorting these the ranking's way puts the builds in
// the ranking's order, as only 均伤 is compared.
struct key {
    float da;
    int at;
};

// The ranking's comparison on keys (a lambda, so that the sort inlines it).
inline constexpr auto before = [](const key& u, const key& v) { return ahead(u.da, v.da); };

// ===== rankings of any size (sized.cpp) =====

// The console's whole ranking of builds of one size, with the settings and
// items in force: the builds in its order (w[r] is at NO r + 1) and their
// items as bits; kept until a setting or an item changes.
struct sized {
    std::vector<weapon> w;
    std::vector<std::uint32_t> bits;
};

// The ranking of builds of x items (1 to 5).
const sized& ranked(int x);

// Build r of z's ranking, its line as the listing prints it there.
std::string line(const sized& z, int r);

// The build of that UTF-8 name (the items' names, as a build's name joins
// them) in the ranking of its size: its size and place; {0, -1} if no build
// has that name.
std::pair<int, int> named(std::string_view name);

// The pass's build of that UTF-8 name, or else the build of that name of
// any size, in the ranking of its size; null if there is none.
const weapon* build(std::string_view name);

// The number of items in a set of them.
int count(std::uint32_t bits);

// ===== figures as shown (sized.cpp) =====

// A 均伤 as the listing shows it.
std::string figure(float da);

// The gain of the shown figure a over the shown figure b, as their
// difference exactly: "+d.dd"; then, with pct, " (+p.pp%)" of b, where b is
// not 0.00. "" where either is no number.
std::string gain(const std::string& a, const std::string& b, bool pct = true);

}  // namespace web
