// SPDX-License-Identifier: GPL-3.0-or-later
// The item table for the page: the values of the 20 items seen, changed a
// field at a time, carried in the link, saved and loaded as the console's
// item file, every rule of which is items/'s (the reader, the ranges, the
// messages, the shortest forms). Text as entry.cpp says; names and
// messages cross as UTF-8.
//
//   int kv_itemcap()         the largest item file, in bytes
//   const char* kv_itemfields()  the values an item file sets, a line each
//                            in the order of a file's line: name, kind (i:
//                            integer, f: single precision), lowest and
//                            highest value taken, and the range in words,
//                            tab-separated
//   const char* kv_itemtable(int compiled)  the table in force (compiled
//                            0) or the compiled-in one (1): an item a line,
//                            its name and its values in their shortest
//                            forms, tab-separated
//   const char* kv_itemset(p, size, it, f)  value f of item it read from
//                            the text as a file's value, the whole text one
//                            word (spaces and tabs at its ends aside, the
//                            page's full-width digits, signs and points read
//                            as ASCII) and put in force if taken: '' then,
//                            else the reason, which names the range
//   const char* kv_itemlink(p, size)  one item of a link, NAME:AD:ADSP:
//                            CRIT:ADBK1, put in force whole: '' then, else
//                            the reason, and the item keeps its values
//   const char* kv_itemlinks()  the link's text of each item whose values
//                            differ from the compiled-in ones, a line each
//   void kv_itemreset()      the compiled-in values back in force
//   const char* kv_itemlist()  the table in force in the item file's format
//   const char* kv_itemread(p, size, namelen, filesize)  a picked item file:
//                            its name (the first namelen bytes), then its
//                            bytes, or none where filesize is over
//                            kv_itemcap(), which is then refused by its size
//                            alone. The table is put in force if taken: ''
//                            then, else the console's refusal less its
//                            "kelvora: ", "NAME:LINE: reason"
#include <string>
#include <string_view>

#include "items/items.h"
#include "model/model.h"
#include "web/entry.h"
#include "web/gbk.h"

// ===== names =====

// A UTF-8 text in GBK, for the reader: a character GBK lacks becomes '?',
// which is in no item's name.
static bool pagegbk(std::string_view utf8, std::string& gbk) {
    gbk = togbk(utf8);
    return true;
}

// The slot of the item of that UTF-8 name, or -1.
static int slotof(std::string_view utf8) {
    const std::string g = togbk(utf8);
    for (int it = 0; it < pad; it++)
        if (wp0[it].name == g) return it;
    return -1;
}

// A field's range in words: "0 to 100".
static std::string range(const itemfield& f) { return std::to_string(f.lo) + " to " + std::to_string(f.hi); }

// ===== the rules =====

KV_EXPORT int kv_itemcap() { return (int)itemcap; }

KV_EXPORT const char* kv_itemfields() {
    std::string g;
    for (const itemfield& f : fields) {
        g += f.name;
        g += f.single ? "\tf\t" : "\ti\t";
        g += std::to_string(f.lo) + '\t' + std::to_string(f.hi) + '\t' + range(f) + '\n';
    }
    return web::give(g);
}

// ===== the table =====

KV_EXPORT const char* kv_itemtable(int compiled) {
    const weapon* table = compiled ? wp0 : wp;
    std::string g;
    for (int it = 0; it < pad; it++) {
        g += table[it].name.sv();
        for (const itemfield& f : fields) (g += '\t') += valtext(f, table[it]);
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

KV_EXPORT const char* kv_itemset(const char* p, int size, int it, int f) {
    if (it < 0 || it >= pad || f < 0 || f >= nfields) return web::give("no such value");
    std::string why = itemvalue(fields[f], word(web::text(p, size)), wp[it]);
    // Every refusal names the range, which "out of range" already does.
    if (!why.empty() && why.find(" out of range") == std::string::npos) why += " (" + range(fields[f]) + ")";
    return web::give(why);
}

// The link's text of an item: its name and its values, ':' between.
static std::string linktext(const weapon& w) {
    std::string g(w.name.sv());
    for (const itemfield& f : fields) (g += ':') += valtext(f, w);
    return g;
}

KV_EXPORT const char* kv_itemlink(const char* p, int size) {
    const std::string_view s(p && size > 0 ? p : "", p && size > 0 ? (size_t)size : 0);
    std::string_view part[1 + nfields];
    size_t count = 0, at = 0;
    for (;;) {
        const size_t c = s.find(':', at);
        if (count < 1 + nfields) part[count] = s.substr(at, c == std::string_view::npos ? c : c - at);
        count++;
        if (c == std::string_view::npos) break;
        at = c + 1;
    }
    const int it = part[0].size() <= 64 ? slotof(part[0]) : -1;
    if (it < 0) return web::give("unknown item");
    if (count != 1 + nfields)
        return web::give(std::string(count < 1 + nfields ? "too few" : "too many") + " values: " + std::to_string(count - 1) +
                         " where an item has " + std::to_string(nfields));
    weapon x = wp[it];
    for (int f = 0; f < nfields; f++) {
        const std::string why = itemvalue(fields[f], part[1 + f], x);
        if (!why.empty()) return web::give(why);
    }
    wp[it] = x;
    return web::give("");
}

KV_EXPORT const char* kv_itemlinks() {
    std::string g;
    for (int it = 0; it < pad; it++)
        if (linktext(wp[it]) != linktext(wp0[it])) g += linktext(wp[it]) + '\n';
    return web::give(toutf8(g));
}

KV_EXPORT void kv_itemreset() { useitems(wp0); }

// ===== the file =====

KV_EXPORT const char* kv_itemlist() { return web::give(toutf8(listitems(wp))); }

KV_EXPORT const char* kv_itemread(const char* p, int size, int namelen, double filesize) {
    const std::string_view all(p && size > 0 ? p : "", p && size > 0 ? (size_t)size : 0);
    const size_t nl = namelen < 0 ? 0 : (size_t)namelen < all.size() ? (size_t)namelen : all.size();
    const std::string name(all.substr(0, nl));
    if (!(filesize <= (double)itemcap)) return web::give(name + ": " + itemwhy::large);
    static itemsread r;  // a table of records: kept off the stack
    r = readitems(all.substr(nl), pagegbk);
    if (!r.ok()) return web::give(name + (r.line ? ":" + std::to_string(r.line) : std::string()) + ": " + r.why);
    useitems(r.table);
    return web::give("");
}
