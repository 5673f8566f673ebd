// SPDX-License-Identifier: GPL-3.0-or-later
// The item file's reader and writer. A file is one item a line: its name,
// then its four values (fields[]) and any rules (itemkeys[], KEY=VALUE),
// separated by spaces or tabs; or a name and "-", which removes the item.
// '#' starts a comment; blank lines are allowed; an item the file does not
// name keeps its compiled-in values and rules, and a name that no
// compiled-in item has adds an item.
#include "items/items.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dialogue/dialogue.h"

// ===== ranges =====

// Every value a file can give, five times over, plus the largest base
// value a question takes, stays in int: no build's sum can overflow.
static constexpr bool fits() {
    for (const itemfield& f : fields)
        if (5LL * f.hi + lim > INT_MAX || 5LL * f.lo - lim < INT_MIN) return false;
    return true;
}
static_assert(fits(), "an item's range lets a build's sum leave int");
// On-hit damage adds up to three answers as well.
static_assert(5LL * itemkeys[2].hi + 3LL * lim <= INT_MAX && 5LL * itemkeys[3].hi <= INT_MAX,
              "an item's on-hit damage lets a build's sum leave int");

// ===== encodings =====
// A file is UTF-8 or GBK, told apart by the bytes. Each encoding is checked
// for the first line it fails on (0: none).

static bool trail8(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 character at s[p], a byte 0x80 or over; 0 where
// none starts there: overlong forms, surrogates and code points past
// U+10FFFF are none.
static size_t char8(std::string_view s, size_t p) {
    unsigned char c = (unsigned char)s[p];
    size_t more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
    if (!more) return 0;
    for (size_t q = 1; q <= more; q++)
        if (p + q >= s.size() || !trail8((unsigned char)s[p + q])) return 0;
    unsigned char d = (unsigned char)s[p + 1];
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
        return 0;
    return more + 1;
}

// The length of the GBK character at s[p], a byte 0x80 or over; 0 where
// none starts there: a lead byte 0x81-0xFE needs a trail byte 0x40-0xFE
// other than 0x7F; 0x80 and 0xFF stand for nothing.
static size_t chargbk(std::string_view s, size_t p) {
    unsigned char c = (unsigned char)s[p];
    if (c == 0x80 || c == 0xFF || p + 1 >= s.size()) return 0;
    unsigned char d = (unsigned char)s[p + 1];
    return d < 0x40 || d == 0x7F || d == 0xFF ? 0 : 2;
}

// The first line of s that is not in the encoding whose characters of two
// bytes or more len measures; 0 where every line is.
static int badline(std::string_view s, size_t (*len)(std::string_view, size_t)) {
    int line = 1;
    for (size_t p = 0; p < s.size();) {
        unsigned char c = (unsigned char)s[p];
        if (c < 0x80) {
            line += c == '\n';
            p++;
            continue;
        }
        size_t w = len(s, p);
        if (!w) return line;
        p += w;
    }
    return 0;
}

// ===== words and values =====

namespace {
// One line's words: what stands between spaces and tabs, before any '#'.
// '#', spaces and tabs are ASCII, and no byte of a character of either
// encoding that is not ASCII is one of them.
std::vector<std::string_view> words(std::string_view l) {
    std::vector<std::string_view> w;
    size_t hash = l.find('#');
    if (hash != std::string_view::npos) l = l.substr(0, hash);
    for (size_t p = 0; p < l.size();) {
        if (l[p] == ' ' || l[p] == '\t') {
            p++;
            continue;
        }
        size_t q = p;
        while (q < l.size() && l[q] != ' ' && l[q] != '\t') q++;
        w.push_back(l.substr(p, q - p));
        p = q;
    }
    return w;
}

// A word that has the form of a number (of an integer where the field
// takes one) but is out of any range wordint or wordflt takes.
bool numeric(std::string_view w, bool single) {
    size_t p = !w.empty() && (w[0] == '+' || w[0] == '-'), digits = 0;
    for (; p < w.size() && w[p] >= '0' && w[p] <= '9'; p++) digits++;
    if (single) {
        if (p < w.size() && w[p] == '.')
            for (p++; p < w.size() && w[p] >= '0' && w[p] <= '9'; p++) digits++;
        if (digits && p < w.size() && (w[p] == 'e' || w[p] == 'E')) {
            p++;
            if (p < w.size() && (w[p] == '+' || w[p] == '-')) p++;
            size_t e = p;
            while (p < w.size() && w[p] >= '0' && w[p] <= '9') p++;
            if (p == e) return false;
        }
    }
    return digits && p == w.size();
}

// The refusal of a value out of lo..hi.
std::string outside(const std::string& what, int lo, int hi) {
    return what + " out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
}

// An integer's word read into v within lo..hi: "" or why not.
std::string intword(const std::string& what, std::string_view w, int lo, int hi, int& v) {
    if (!wordint(std::string(w), v)) return numeric(w, false) ? outside(what, lo, hi) : what + " is not an integer";
    return v >= lo && v <= hi ? "" : outside(what, lo, hi);
}

}  // namespace

std::string itemvalue(const itemfield& f, std::string_view w, weapon& x) {
    const std::string name = f.name;
    if (!f.single) {
        int v;
        const std::string why = intword(name, w, f.lo, f.hi, v);
        if (why.empty()) x.*f.i = v;
        return why;
    }
    float v;
    const bool isnum = wordflt(std::string(w), v);
    if (isnum && f.holds(v)) {
        x.*f.f = v == 0 ? 0.0f : v;  // -0 is 0
        return "";
    }
    if (!isnum && !numeric(w, true)) return name + " is not a number";
    return outside(name, f.lo, f.hi);
}

std::string rulevalue(const itemkey& f, std::string_view w, rule& x) {
    int v;
    const std::string why = intword(f.what, w, f.lo, f.hi, v);
    if (why.empty()) x.*f.v = v;
    return why;
}

// ===== reading =====

namespace {
// The slot of the item named name (GBK) among the first cnt of t, or -1.
int slot(const itemtable& t, std::string_view name) {
    for (int s = 0; s < t.n; s++)
        if (t.w[s].name == name) return s;
    return -1;
}

// Word w in GBK: as it is in a GBK file; converted in a UTF-8 one, where
// it is short enough to be a name or a key. False where it can't be.
bool ingbk(std::string_view w, bool utf8, gbkfn togbk, std::string& g) {
    if (!utf8) {
        g = w;
        return true;
    }
    return w.size() <= 64 && togbk(w, g);
}

// The rules of line words w from word 5 on into x: KEY=VALUE each, a key
// at most once; the reason when one is none.
std::string rules(const std::vector<std::string_view>& w, bool utf8, gbkfn togbk, bool asks, rule& x) {
    bool given[nkeys] = {};
    for (size_t q = 1 + nfields; q < w.size(); q++) {
        const size_t eq = w[q].find('=');
        if (eq == std::string_view::npos)
            return "too many values: " + std::to_string(w.size() - 1) + " where an item has " + std::to_string(nfields);
        std::string key;
        int f = nkeys;
        if (ingbk(w[q].substr(0, eq), utf8, togbk, key))
            for (f = 0; f < nkeys && key != itemkeys[f].key; f++) {}
        if (f == nkeys) return "unknown key";
        if (given[f]) return std::string(itemkeys[f].what) + " given twice";
        given[f] = true;
        if (asks && itemkeys[f].v == &rule::hit)
            return "on-hit damage of this item is the answer to its question";
        std::string why = rulevalue(itemkeys[f], w[q].substr(eq + 1), x);
        if (!why.empty()) return why;
    }
    return "";
}
}  // namespace

itemsread readitems(std::string_view s, gbkfn togbk) {
    itemsread r;
    r.table = stocktable();
    itemtable& tb = r.table;
    auto refuse = [&r](int line, std::string why) {
        r.line = line;
        r.why = std::move(why);
        return r;
    };
    if (s.size() > itemcap) return refuse(0, itemwhy::large);
    for (char ch : s) {
        unsigned char c = (unsigned char)ch;
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return refuse(0, itemwhy::binary);
    }
    // A byte-order mark says UTF-8. Without one, a file that is both is
    // taken as UTF-8; one that is neither is taken as the encoding it reads
    // further in (UTF-8 where the two go as far), up to its first bad line.
    const bool bom = s.substr(0, 3) == "\xef\xbb\xbf";
    if (bom) s.remove_prefix(3);
    const int u = badline(s, char8), g = bom || !u ? 0 : badline(s, chargbk);
    const bool utf8 = bom || !u || (g && u >= g);
    const int bad = utf8 ? u : g;

    int first[maxitems + nstock] = {};  // the line that named each slot; 0: none yet
    int line = 0;
    for (size_t p = 0; p <= s.size(); line++) {
        size_t e = s.find('\n', p);
        if (e == std::string_view::npos) e = s.size();
        std::string_view l = s.substr(p, e - p);
        p = e + 1;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);  // CRLF
        const int at = line + 1;
        if (l.size() > linecap) return refuse(at, "line longer than " + std::to_string(linecap) + " bytes");
        if (at == bad) return refuse(at, "bytes neither UTF-8 nor GBK");
        std::vector<std::string_view> w = words(l);
        if (w.empty()) continue;
        // A name is a whole item's name, or a new one.
        std::string name;
        int it = ingbk(w[0], utf8, togbk, name) ? slot(tb, name) : -1;
        const bool drop = w.size() >= 2 && w[1] == "-";
        if (it < 0) {
            if (!itemname(name)) return refuse(at, "not an item name: an item is named by 1 to 4 Chinese characters");
            if (drop) return refuse(at, "no such item to remove");
            if (tb.n == maxitems + nstock) return refuse(at, "more than " + std::to_string(maxitems) + " items");  // 33 added
            it = tb.n++;
            tb.w[it] = weapon{};
            tb.w[it].name.set(name.data(), name.size());
            tb.r[it] = rule{};
        }
        if (first[it]) return refuse(at, "item given twice (first on line " + std::to_string(first[it]) + ")");
        first[it] = at;
        if (drop) {
            if (w.size() > 2) return refuse(at, "too many values: a removed item (-) has none");
            tb.gone[it] = true;
            continue;
        }
        if (w.size() < 1 + nfields)
            return refuse(at, "too few values: " + std::to_string(w.size() - 1) + " where an item has " +
                                  std::to_string(nfields));
        for (int f = 0; f < nfields; f++) {
            std::string why = itemvalue(fields[f], w[1 + f], tb.w[it]);
            if (!why.empty()) return refuse(at, why);
        }
        std::string why = rules(w, utf8, togbk, tb.r[it].ask != 0, tb.r[it]);
        if (!why.empty()) return refuse(at, why);
    }
    // At most maxitems take part: the compiled-in items kept, then those
    // added in file order; the first added one past the bound is refused,
    // wherever the file removes items.
    const int kept = tb.count() - (tb.n - nstock);
    if (tb.count() > maxitems) return refuse(first[nstock + maxitems - kept], "more than " + std::to_string(maxitems) + " items");
    return r;
}
