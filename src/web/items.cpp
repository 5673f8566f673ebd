// SPDX-License-Identifier: GPL-3.0-or-later
// The item table for the page: the items' values and rules seen, changed
// a field at a time, items added and removed, carried in the link, saved
// and loaded as the console's item file, every rule of which is items/'s
// (the reader, the ranges, the names, the messages, the shortest forms).
// An item is told by its slot in the table (the compiled-in items, kept
// or removed, then those added). Text as entry.cpp says; names and
// messages cross as UTF-8.
//
//   int kv_itemcap()         the largest item file, in bytes
//   const char* kv_itemfields()  the values an item file sets, a line each
//                            in the order of a file's line, then its rules'
//                            keys: name, kind (i: integer, f: single
//                            precision), lowest and highest value taken,
//                            and the range in words, tab-separated
//   const char* kv_itemtable(int compiled)  the table in force (compiled
//                            0) or the compiled-in one (1): an item a line
//                            by slot, removed ones too, its name, its values
//                            in their shortest forms and its rules (a price
//                            not given, and the on-hit damage of an item that
//                            takes an answer, empty), tab-separated
//   const char* kv_itemset(p, size, it, f)  value or rule f (as
//                            kv_itemfields lists them) of item it read from
//                            the text as a file's value, the whole text one
//                            word (spaces and tabs at its ends aside, the
//                            page's full-width digits, signs and points read
//                            as ASCII; an empty price: none) and put in
//                            force if taken: '' then, else the reason, which
//                            names the range
//   const char* kv_itemlink(p, size)  one item of a link put in force whole,
//                            NAME:AD:ADSP:CRIT:ADBK1 then any :KEY=V, a new
//                            name adding an item; or NAME:-, which removes
//                            it: '' then, else the reason, and the table
//                            stays as it was
//   const char* kv_itemlinks()  the link's text of each item that differs
//                            from the compiled-in table, a line each in slot
//                            order: its values and the rules that differ, or
//                            NAME:- for one removed; an item added, with the
//                            rules it holds
//   void kv_itemreset()      the compiled-in table back in force
//   int kv_priced()          whether an item in force has a price
//   const char* kv_price(p, size)   the prices of the build of that name (as
//                            the page's pass or a ranking of its size has it):
//                            its total in gold, a tab, and its 均伤 per 1,000
//                            gold as the listing prints a 均伤 (empty for a
//                            total of 0); "" where an item of it has no price
//   const char* kv_itemlist()  the table in force in the item file's format
//   const char* kv_itemread(p, size, namelen, filesize)  a picked item file:
//                            its name (the first namelen bytes), then its
//                            bytes, or none where filesize is over
//                            kv_itemcap(), which is then refused by its size
//                            alone. The table is put in force if taken: ''
//                            then, else the console's refusal less its
//                            "kelvora: ", "NAME:LINE: reason"
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/format.h"
#include "items/items.h"
#include "model/model.h"
#include "web/entry.h"
#include "web/gbk.h"
#include "web/pool.h"

// ===== names =====

// A UTF-8 text in GBK, for the reader: a character GBK lacks becomes '?',
// which is in no item's name and can't be one.
static bool pagegbk(std::string_view utf8, std::string& gbk) {
    gbk = togbk(utf8);
    return true;
}

// The slot of the item of that GBK name in table tb, or -1.
static int slotof(const itemtable& tb, std::string_view g) {
    for (int it = 0; it < tb.n; it++)
        if (tb.w[it].name == g) return it;
    return -1;
}

// A field's range in words: "0 to 100".
template <class F>
static std::string range(const F& f) {
    return std::to_string(f.lo) + " to " + std::to_string(f.hi);
}

// Put table tb in force, or say why not.
static std::string use(const itemtable& tb) { return useitems(tb) ? "" : "out of memory"; }

// ===== the rules =====

KV_EXPORT int kv_itemcap() { return (int)itemcap; }

KV_EXPORT const char* kv_itemfields() {
    std::string g;
    for (const itemfield& f : fields) {
        g += f.name;
        g += f.single ? "\tf\t" : "\ti\t";
        g += std::to_string(f.lo) + '\t' + std::to_string(f.hi) + '\t' + range(f) + '\n';
    }
    for (const itemkey& f : itemkeys) {
        g += f.key;
        g += "\ti\t" + std::to_string(f.lo) + '\t' + std::to_string(f.hi) + '\t' + range(f) + '\n';
    }
    return web::give(toutf8(g));
}

// ===== the table =====

// Rule f of item it of tb as a field shows it: its value, or nothing for a
// price not given and for on-hit damage that is a question's answer.
static std::string ruletext(const itemtable& tb, int it, const itemkey& f) {
    const int v = tb.r[it].*f.v;
    if ((f.v == &rule::price && v < 0) || (f.v == &rule::hit && tb.r[it].ask)) return "";
    return std::to_string(v);
}

KV_EXPORT const char* kv_itemtable(int compiled) {
    const itemtable& tb = compiled ? stocktable() : initems();
    std::string g;
    for (int it = 0; it < tb.n; it++) {
        g += tb.w[it].name.sv();
        for (const itemfield& f : fields) (g += '\t') += valtext(f, tb.w[it]);
        for (const itemkey& f : itemkeys) (g += '\t') += ruletext(tb, it, f);
        g += '\n';
    }
    return web::give(toutf8(g));
}

// A field's text as a file's word: full-width forms read as ASCII, then
// spaces and tabs at its ends dropped (a file's words are what stands
// between them).
static std::string word(std::string_view s) {
    std::string a = web::halfwidths(s, true);
    const size_t b = a.find_first_not_of(" \t"), e = a.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : a.substr(b, e - b + 1);
}

// Rule f read from w into item it of tb, as a file's line reads it.
static std::string setrule(itemtable& tb, int it, const itemkey& f, std::string_view w) {
    if (f.v == &rule::hit && tb.r[it].ask) return "on-hit damage of this item is the answer to its question";
    if (f.v == &rule::price && w.empty()) {
        tb.r[it].price = -1;
        return "";
    }
    return rulevalue(f, w, tb.r[it]);
}

KV_EXPORT const char* kv_itemset(const char* p, int size, int it, int f) {
    itemtable tb = initems();
    if (it < 0 || it >= tb.n || f < 0 || f >= nfields + nkeys) return web::give("no such value");
    const std::string w = word(web::text(p, size));
    std::string why = f < nfields ? itemvalue(fields[f], w, tb.w[it]) : setrule(tb, it, itemkeys[f - nfields], w);
    // Every refusal names the range, which "out of range" already does.
    const std::string r = f < nfields ? range(fields[f]) : range(itemkeys[f - nfields]);
    if (!why.empty() && why.find(" out of range") == std::string::npos) why += " (" + r + ")";
    return web::give(why.empty() ? use(tb) : why);
}

// The link's text of item it of tb: its name and its values, ':' between,
// then each rule that differs from was's.
static std::string linktext(const itemtable& tb, int it, const rule& was) {
    std::string g(tb.w[it].name.sv());
    for (const itemfield& f : fields) (g += ':') += valtext(f, tb.w[it]);
    for (const itemkey& f : itemkeys)
        if (tb.r[it].*f.v != was.*f.v) (((g += ':') += f.key) += '=') += std::to_string(tb.r[it].*f.v);
    return g;
}

KV_EXPORT const char* kv_itemlink(const char* p, int size) {
    const std::string_view s(p && size > 0 ? p : "", p && size > 0 ? (size_t)size : 0);
    std::vector<std::string_view> part;
    for (size_t from = 0;;) {
        const size_t c = s.find(':', from);
        part.push_back(s.substr(from, c == std::string_view::npos ? c : c - from));
        if (c == std::string_view::npos || part.size() > 1 + nfields + nkeys) break;
        from = c + 1;
    }
    // The link's parts are read as the words of a file's line, by the
    // file's reader: the name (a new one adds an item), the values, the
    // keys and their ranges. A link's item is one line, with no comment.
    if (s.find_first_of("\n\r#") != std::string_view::npos) return web::give("not one item of a link");
    std::string line(part[0]);
    for (size_t q = 1; q < part.size(); q++) (line += ' ') += part[q];
    const itemsread& r = readitems(line, pagegbk);
    if (!r.ok()) return web::give(r.why);
    const itemtable& one = r.table;
    const std::string name = part[0].size() <= 64 ? togbk(part[0]) : std::string();
    const int at = slotof(one, name);
    if (at < 0) return web::give("not one item of a link");
    itemtable tb = initems();
    const int it = slotof(tb, name);
    if (at < nstock) {
        // A compiled-in item: its values and rules as the line gives them,
        // the others its compiled-in ones; or removed.
        tb.gone[at] = one.gone[at];
        if (!one.gone[at]) tb.w[at] = one.w[at], tb.r[at] = one.r[at];
    } else if (it >= 0) {
        tb.w[it] = one.w[at], tb.r[it] = one.r[at];  // an item added before, given again
    } else {
        if (tb.n == maxitems + nstock || tb.count() == maxitems)
            return web::give("more than " + std::to_string(maxitems) + " items");
        tb.w[tb.n] = one.w[at], tb.r[tb.n] = one.r[at];
        tb.n++;
    }
    return web::give(use(tb));
}

KV_EXPORT const char* kv_itemlinks() {
    const itemtable& tb = initems();
    const itemtable stock = stocktable();
    std::string g;
    for (int it = 0; it < tb.n; it++) {
        if (it < nstock && tb.gone[it]) {
            g += std::string(tb.w[it].name.sv()) + ":-\n";
            continue;
        }
        const rule was = it < nstock ? wr0[it] : rule{};
        const std::string l = linktext(tb, it, was);
        if (it >= nstock || l != linktext(stock, it, was)) g += l + '\n';
    }
    return web::give(toutf8(g));
}

KV_EXPORT void kv_itemreset() { useitems(stocktable()); }

// ===== prices =====

bool web::priced() {
    for (int it = 0; it < nitems; it++)
        if (wr[it].price >= 0) return true;
    return false;
}

// The total price of the items of bits; -1 where one of them has none.
static long long cost(std::uint32_t bits) {
    long long total = 0;
    for (int it = 0; it < nitems; it++) {
        if (!(bits >> it & 1)) continue;
        if (wr[it].price < 0) return -1;
        total += wr[it].price;
    }
    return total;
}

bool web::prices(const weapon& w, long long& total, double& perk) {
    total = w.has ? cost(w.has) : -1;
    if (total < 0) return false;
    perk = total > 0 ? (double)w.da * 1000 / (double)total : std::nan("");
    return true;
}

std::string web::price(const weapon& w) {
    long long total;
    double perk;
    if (!prices(w, total, perk)) return "";
    std::string g = std::to_string(total) + '\t';
    if (total > 0) {
        char b[numlen];
        setfixed();
        g.append(b, fmtflt(b, perk, 2));
    }
    return g;
}

std::string web::stepprice(std::uint32_t bits, int it) {
    return cost(bits) < 0 ? "" : std::to_string(wr[it].price);
}

KV_EXPORT int kv_priced() { return web::priced(); }

KV_EXPORT const char* kv_price(const char* p, int size) {
    const weapon* w = web::build(web::text(p, size));
    return web::give(w ? web::price(*w) : "");
}

// ===== the file =====

KV_EXPORT const char* kv_itemlist() { return web::give(toutf8(listitems(initems()))); }

KV_EXPORT const char* kv_itemread(const char* p, int size, int namelen, double filesize) {
    const std::string_view all(p && size > 0 ? p : "", p && size > 0 ? (size_t)size : 0);
    const size_t nl = namelen < 0 ? 0 : (size_t)namelen < all.size() ? (size_t)namelen : all.size();
    const std::string name(all.substr(0, nl));
    if (!(filesize <= (double)itemcap)) return web::give(name + ": " + itemwhy::large);
    static itemsread r;  // a table of records: kept off the stack
    r = readitems(all.substr(nl), pagegbk);
    if (!r.ok()) return web::give(name + (r.line ? ":" + std::to_string(r.line) : std::string()) + ": " + r.why);
    return web::give(use(r.table));
}
