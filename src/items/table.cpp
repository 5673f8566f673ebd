// SPDX-License-Identifier: GPL-3.0-or-later
// The item file's tables: what names an item may have, the compiled-in
// table, the table in force and the writer that lists a table as a file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "items/items.h"

// ===== names =====

// Whether the two bytes c, d form a Chinese character of GBK: the GB2312
// characters (lead 0xB0-0xF7, trail 0xA1-0xFE, but for the five places
// after 0xD7F9) and GBK's added ones (lead 0x81-0xA0, trail 0x40-0xFE;
// lead 0xAA-0xFE, trail 0x40-0xA0), trail 0x7F none, and the last lead's
// row no further than its characters go (0xFE4F). The rows between hold
// punctuation, symbols, letters and places left to users.
static bool hanzi(unsigned char c, unsigned char d) {
    if (d == 0x7F || d < 0x40 || d > 0xFE) return false;
    if (c >= 0xB0 && c <= 0xF7 && d >= 0xA1) return c != 0xD7 || d <= 0xF9;
    if (c >= 0x81 && c <= 0xA0) return true;
    if (c >= 0xAA && c <= 0xFD && d <= 0xA0) return true;
    return c == 0xFE && d <= 0x4F;
}

bool itemname(std::string_view g) {
    if (g.empty() || g.size() > (size_t)nm::item || g.size() % 2) return false;
    for (size_t p = 0; p < g.size(); p += 2)
        if (!hanzi((unsigned char)g[p], (unsigned char)g[p + 1])) return false;
    return true;
}

// ===== tables =====

int itemtable::count() const {
    int c = n;
    for (bool g : gone) c -= g;
    return c;
}

itemtable stocktable() {
    itemtable tb;
    for (int it = 0; it < nstock; it++) tb.w[it] = wp0[it], tb.r[it] = wr0[it];
    return tb;
}

// ===== the table in force =====

// The table in force, made when first asked for: the compiled-in items
// are only certain to be there once main runs.
static itemtable& inforce() {
    static itemtable held = stocktable();
    return held;
}

// The search's table holds the items that take part, in slot order.
bool useitems(const itemtable& table) {
    weapon w[maxitems];
    rule r[maxitems];
    int cnt = 0;
    for (int s = 0; s < table.n && cnt < maxitems; s++) {
        if (s < nstock && table.gone[s]) continue;
        w[cnt] = table.w[s];
        r[cnt++] = table.r[s];
    }
    if (!settable(cnt, w, r)) return false;
    inforce() = table;
    return true;
}

const itemtable& initems() { return inforce(); }

std::string valtext(const itemfield& f, const weapon& w) {
    if (!f.single) return std::to_string(w.*f.i);
    // The fewest decimals that read back as the same float: at most 9
    // significant digits, or a few more for a tiny value.
    const float v = w.*f.f;
    char b[128];
    for (int d = 0; d < 60; d++) {
        std::snprintf(b, sizeof b, "%.*f", d, (double)v);
        if (std::strtof(b, nullptr) == v) return b;
    }
    std::snprintf(b, sizeof b, "%.9g", (double)v);
    return b;
}

std::string listitems(const itemtable& table) {
    std::string o = "# \xd7\xb0\xb1\xb8";  // # 装备
    for (const itemfield& f : fields) (o += '\t') += f.name;
    o += '\n';
    const rule none;
    for (int it = 0; it < table.n; it++) {
        o += table.w[it].name.sv();
        if (it < nstock && table.gone[it]) {
            o += "\t-\n";
            continue;
        }
        for (const itemfield& f : fields) (o += '\t') += valtext(f, table.w[it]);
        for (const itemkey& f : itemkeys) {
            const int v = table.r[it].*f.v;
            if (v != none.*f.v || (it < nstock && wr0[it].*f.v != none.*f.v))
                (((o += '\t') += f.key) += '=') += std::to_string(v);
        }
        o += '\n';
    }
    return o;
}
