// SPDX-License-Identifier: GPL-3.0-or-later
// The view as the page lists it: the visible builds of the pass in the
// console's order or sorted by one column, twins folded or not, and the
// view as CSV. Text as entry.cpp says. A column is numbered 1-12 in the
// listing's order (1 the build's name, 12 its position NO), then, where an
// item in force has a price, 13 the build's total price and 14 its 均伤
// per 1,000 gold (a build without prices, or of a total of 0, has no
// number there); c sorts by column c lowest first, -c highest first, 0
// keeps the console's order.
// Ties keep the console's order either way, and a build keeps its NO.
// A column is compared as the listing prints it, so that builds whose
// figures read the same are tied.
//
//   const char* kv_columns()   a line a column: its key in the page's
//                            address, a tab, its heading (distinct ones:
//                            the listing's two 暴击 and two 特效 told apart),
//                            the two price columns after the twelve where
//                            an item in force has a price
//   int kv_arrange(col, same)  the view of the pass as it is now (filtered,
//                            items left out) put in the order of col, with
//                            twins folded when same is 1: builds that
//                            differ only by items whose values are all
//                            equal (and that the item rules treat alike)
//                            and whose figures are equal, each shown once,
//                            as the first of them. The rows of the view.
//   const char* kv_rows(from, count)   rows from..from+count-1 of the view,
//                            a line each: the build's name, a tab, the
//                            number of builds its twins make (1: none), a
//                            tab, its line as the listing prints it (a
//                            folded build's name with its twin items
//                            joined by "/", as 电刀/飓风)
//   const char* kv_prices(from, count)   where an item in force has a
//                            price, the prices of the same rows, a line each,
//                            as kv_price gives them (a lone tab where an item
//                            of the build has none); "" where no item has a
//                            price
//   const char* kv_csv()     the view as CSV: the headings of kv_columns,
//                            then a line a row, the listing's figures as
//                            numbers and NO as the plain position; where
//                            items have prices, then 总价 and 每千金均伤
//                            (kv_price), empty where an item of the build
//                            has none
// The view is the last kv_arrange's, made again for the same column and
// folding when the pass or its filter has changed since.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/format.h"
#include "model/evaluate.h"
#include "model/model.h"
#include "web/entry.h"
#include "web/gbk.h"
#include "web/pool.h"
#include "web/twins.h"

// ===== columns =====

namespace {

struct column {
    const char* key;   // in the page's address: sort=key or sort=-key
    const char* head;  // the page's heading, and the CSV's
};

// The listing's twelve, then the two price columns.
constexpr column columns[14] = {
    {"name", "组合"},      {"ad", "ad"},          {"aps", "攻速"},       {"crit", "暴击率"},
    {"flat", "物穿"},      {"pct", "穿透"},       {"da", "均伤"},        {"hit", "不暴击"},
    {"crithit", "暴击伤害"}, {"onhit", "物理特效"}, {"true", "真实特效"}, {"no", "NO"},
    {"price", "总价"},     {"perk", "每千金均伤"},
};

// The columns in force: the price columns only where an item has a price.
int ncolumns() { return web::priced() ? 14 : 12; }

// The view: slots of comb in the order shown, the first build of each
// row's twins, and how many builds each row's twins make.
std::vector<int> ord;
std::vector<int> size;
std::vector<std::string> shownas;  // a folded row's name as shown (GBK), else empty
int madecol, madesame;             // what the view was made for
std::uint64_t madefrom;            // the builds it was made from (builds())

// Which slots of the pass are visible, the builds in them and the
// settings, as one number: a view made from other builds than these is
// made again before use.
std::uint64_t builds() {
    std::uint64_t h = 1469598103934665603ull;
    const web::made m = web::madenow();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&m);
    for (size_t b = 0; b < sizeof m; b++) h = (h ^ p[b]) * 1099511628211ull;
    for (int s = 0; s < num1 && !comb[s].name.empty(); s++) {
        std::uint32_t da;  // the build there, by its 均伤 and its name's first bytes
        std::uint64_t nm8;
        std::memcpy(&da, &comb[s].da, 4);
        std::memcpy(&nm8, comb[s].name.b, 8);
        h = (h ^ (web::shown(comb[s]) ? s + 1u : 0u)) * 1099511628211ull;
        h = (h ^ da ^ nm8) * 1099511628211ull;
    }
    return h;
}

// A figure as the listing prints it, read back: what the sort compares.
double printed(double v, int prec) {
    char b[numlen];
    *fmtflt(b, v, prec) = 0;
    return std::strtod(b, nullptr);
}

// The key of column c (2-11, 13-14) of a build: its figure as printed;
// NaN for a price column where the build has no price, or a total of 0
// its 均伤 per 1,000 gold.
double figure(const weapon& w, int c) {
    if (c == 13 || c == 14) {
        long long total;
        double perk;
        if (!web::prices(w, total, perk)) return std::nan("");
        if (c == 13) return (double)total;
        if (perk != perk) return perk;  // a total of 0
        setfixed();  // as price() prints it
        return printed(perk, 2);
    }
    switch (c) {
        case 2: return w.ad;
        case 3: return printed(w.adsp, 3);
        case 4: return w.crit;
        case 5: return w.adbk1;
        case 6: return w.adbk2;
        case 7: return printed(w.da, 2);
        case 8: return printed(damage0(w), 1);
        case 9: return printed(damage1(w), 1);
        case 10: return w.ade;
        case 11: return w.ape;
    }
    return 0;
}

}  // namespace

// ===== the view =====

KV_EXPORT const char* kv_columns() {
    std::string g;
    for (int x = 0; x < ncolumns(); x++) g += std::string(columns[x].key) + '\t' + columns[x].head + '\n';
    return web::give(g);
}

KV_EXPORT int kv_arrange(int col, int same) {
    madecol = col, madesame = same, madefrom = builds();
    int cls[maxitems];
    web::classes(cls);
    std::vector<int> all;      // the visible slots, in the console's order
    all.reserve((size_t)num1);
    for (int s = 0; s < num1 && !comb[s].name.empty(); s++)
        if (web::shown(comb[s])) all.push_back(s);
    // Twins: each build's row (its first twin's place in all), and, for a
    // folded row of twins, the items its builds hold.
    const std::vector<int> head = web::rows(all, cls);
    std::vector<int> cnt(all.size(), 0);
    std::vector<std::uint32_t> held(all.size(), 0);
    for (size_t x = 0; x < all.size(); x++) cnt[head[x]]++;
    if (same)
        for (size_t x = 0; x < all.size(); x++)
            if (cnt[head[x]] > 1) held[head[x]] |= web::items(comb[all[x]]);
    ord.clear(), size.clear(), shownas.clear();
    ord.reserve(all.size()), size.reserve(all.size()), shownas.reserve(all.size());
    for (size_t x = 0; x < all.size(); x++) {
        if (same && head[x] != (int)x) continue;
        ord.push_back(all[x]);
        size.push_back(cnt[head[x]]);
        shownas.push_back(same && cnt[x] > 1 ? web::folded(comb[all[x]], held[x], cls) : std::string());
    }
    const int c = col < 0 ? -col : col;
    if (c < 1 || c > ncolumns() || (c == 12 && col > 0)) return (int)ord.size();
    std::vector<size_t> at(ord.size());
    for (size_t x = 0; x < at.size(); x++) at[x] = x;
    if (c == 12) {
        std::reverse(at.begin(), at.end());
    } else if (c == 1) {
        std::stable_sort(at.begin(), at.end(), [&](size_t u, size_t v) {
            const std::string_view a = comb[ord[u]].name.sv(), b = comb[ord[v]].name.sv();
            return col > 0 ? a < b : b < a;
        });
    } else {
        std::vector<double> key(ord.size());
        for (size_t x = 0; x < key.size(); x++) key[x] = figure(comb[ord[x]], c);
        // Lowest or highest first; a figure that is no number after every one.
        std::stable_sort(at.begin(), at.end(), [&](size_t u, size_t v) {
            const double a = key[u], b = key[v];
            if (b != b) return a == a;
            if (a != a) return false;
            return col > 0 ? a < b : a > b;
        });
    }
    std::vector<int> o2, s2;
    std::vector<std::string> n2;
    for (size_t x : at) o2.push_back(ord[x]), s2.push_back(size[x]), n2.push_back(std::move(shownas[x]));
    ord.swap(o2), size.swap(s2), shownas.swap(n2);
    return (int)ord.size();
}

// The view, made again if the pass has changed since it was made.
static void current() {
    if (builds() != madefrom) kv_arrange(madecol, madesame);
}

// The listing's line of row r of the view, its name as the row shows it.
static std::string rowline(size_t r) {
    std::string l = web::line(comb, ord[r]);
    if (!shownas[r].empty()) l.replace(0, comb[ord[r]].name.n, shownas[r]);
    return l;
}

KV_EXPORT const char* kv_rows(int from, int count) {
    current();
    std::string g;
    if (from < 0) from = 0;
    for (long long r = from; r < (long long)from + count && r < (long long)ord.size(); r++) {
        g += std::string(comb[ord[r]].name.sv()) + '\t' + std::to_string(size[r]) + '\t';
        g += rowline((size_t)r) + '\n';
    }
    return web::give(toutf8(g));
}

KV_EXPORT const char* kv_prices(int from, int count) {
    if (!web::priced()) return web::give("");
    current();
    std::string g;
    if (from < 0) from = 0;
    for (long long r = from; r < (long long)from + count && r < (long long)ord.size(); r++) {
        const std::string pr = web::price(comb[ord[r]]);
        g += (pr.empty() ? "\t" : pr) + '\n';
    }
    return web::give(g);
}

// ===== the view as CSV =====

KV_EXPORT const char* kv_csv() {
    current();
    const bool priced = web::priced();
    std::string g;
    for (int x = 0; x < ncolumns(); x++) g += std::string(x ? "," : "") + columns[x].head;
    g = togbk(g) + '\n';
    for (size_t r = 0; r < ord.size(); r++) {
        const std::string l = rowline(r);
        std::string_view rest = l;
        for (int f = 0; f < 11; f++) {
            size_t e = rest.find('\t');
            std::string_view v = rest.substr(0, e);
            while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
            g += v;
            g += ',';
            rest.remove_prefix(e + 1);
        }
        g += std::to_string(ord[r] + 1);
        // Where items have prices: the build's total and its 均伤 per
        // 1,000 gold, empty where an item of it has none.
        if (priced) {
            std::string pr = web::price(comb[ord[r]]);
            const size_t tab = pr.find('\t');
            g += ',' + (tab == std::string::npos ? "," : pr.replace(tab, 1, ","));
        }
        g += '\n';
    }
    return web::give(toutf8(g));
}
