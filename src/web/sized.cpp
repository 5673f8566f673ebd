// SPDX-License-Identifier: GPL-3.0-or-later
// The console's rankings of builds of every size, beside the page's pass
// (pool.h), and the page's figures as the listing shows them: a 均伤 in
// its two decimals, and the gain of one shown figure over another worked
// out from those decimals, so that a gain is exactly the difference a
// reader finds between the two figures beside it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue/format.h"
#include "model/evaluate.h"
#include "model/model.h"
#include "web/entry.h"
#include "web/pool.h"

// ===== rankings of any size =====

namespace {
// A ranking with what it was made for: the settings and the table in force
// (made counts the tables put in force).
struct kept {
    web::sized z;
    web::made made{};
    bool ok = false;
};
}  // namespace

int web::count(std::uint32_t bits) {
    int c = 0;
    for (; bits; bits &= bits - 1) c++;
    return c;
}

// Searched and ranked as a pass of that size is, with the page's pass set
// aside, when the settings or the items differ from those it was made for.
const web::sized& web::ranked(int x) {
    static kept all[5];
    kept& c = all[x < 1 ? 0 : x > 5 ? 4 : x - 1];
    made now = madenow();
    now.x = x;
    if (c.ok && holds(c.made, now)) return c.z;
    {
        aside a;
        search(x);
        rank(t);
        c.z.w.assign(comb, comb + t);
    }
    c.z.bits.clear();
    for (const weapon& w : c.z.w) c.z.bits.push_back(items(w));
    c.made = now;
    c.ok = true;
    return c.z;
}

// The listing reads only the row it prints, and goes up to num1: that is
// widened to the ranking for the one line.
std::string web::line(const sized& z, int r) {
    const int keep = num1;
    num1 = nslot;
    std::string l = line(z.w.data(), r);
    num1 = keep;
    return l;
}

std::pair<int, int> web::named(std::string_view name) {
    std::string g;
    std::uint32_t bits;
    if (!parts(name, g, bits)) return {0, -1};
    const int x = count(bits);
    if (x < 1 || x > 5) return {0, -1};
    const sized& z = ranked(x);
    for (size_t r = 0; r < z.w.size(); r++)
        if (z.bits[r] == bits && z.w[r].name == g) return {x, (int)r};
    return {0, -1};
}

const weapon* web::build(std::string_view name) {
    if (const weapon* w = find(name)) return w;
    const auto [x, r] = named(name);
    return r < 0 ? nullptr : &ranked(x).w[(size_t)r];
}

// ===== figures as shown =====

std::string web::figure(float da) {
    char b[numlen];
    setfixed();
    return std::string(b, fmtflt(b, da, 2));
}

namespace {
// A shown figure, -?d+.dd, as its sign and its digits without the point;
// false for anything else (inf, nan).
bool digits(const std::string& s, bool& neg, std::string& d) {
    neg = !s.empty() && s[0] == '-';
    const size_t point = s.find('.'), lead = neg ? 1 : 0;
    if (point == std::string::npos || point == lead || s.size() != point + 3) return false;
    d = s.substr(lead, point - lead) + s.substr(point + 1);
    if (!std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    d.erase(0, std::min(d.find_first_not_of('0'), d.size() - 1));
    if (d == "0") neg = false;
    return true;
}

// Whether the digits a are fewer than b's, as numbers.
bool less(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

// a + b and a - b (a not less than b) on digits.
std::string add(const std::string& a, const std::string& b) {
    std::string r;
    int c = 0;
    for (size_t k = 0; k < a.size() || k < b.size() || c; k++) {
        int v = c + (k < a.size() ? a[a.size() - 1 - k] - '0' : 0) + (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
        r.insert(r.begin(), char('0' + v % 10));
        c = v / 10;
    }
    return r;
}
std::string sub(const std::string& a, const std::string& b) {
    std::string r;
    int c = 0;
    for (size_t k = 0; k < a.size(); k++) {
        int v = (a[a.size() - 1 - k] - '0') - c - (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
        c = v < 0;
        r.insert(r.begin(), char('0' + (v + 10) % 10));
    }
    r.erase(0, std::min(r.find_first_not_of('0'), r.size() - 1));
    return r;
}
}  // namespace

// a - b = a + (-b), on sign and digits; the percentage from the shown
// texts, whose decimals a double holds as closely as the figures need.
std::string web::gain(const std::string& a, const std::string& b, bool pct) {
    bool na, nb;
    std::string da, db;
    if (!digits(a, na, da) || !digits(b, nb, db)) return "";
    nb = !nb;
    std::string d;
    bool neg;
    if (na == nb) d = add(da, db), neg = na;
    else if (less(da, db)) d = sub(db, da), neg = nb;
    else d = sub(da, db), neg = na;
    if (d == "0") neg = false;
    while (d.size() < 3) d.insert(d.begin(), '0');
    std::string g = (neg ? "-" : "+") + d.substr(0, d.size() - 2) + '.' + d.substr(d.size() - 2);
    if (pct && db != "0") {
        char p[numlen + 8];
        std::snprintf(p, sizeof p, " (%+.2f%%)", std::strtod(g.c_str(), nullptr) / std::strtod(b.c_str(), nullptr) * 100);
        g += p;
    }
    return g;
}
