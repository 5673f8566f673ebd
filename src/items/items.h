// SPDX-License-Identifier: GPL-3.0-or-later
// The item file: a table of items' values and rules that changes the
// compiled-in one, adds items to it and removes some, its reader and its
// writer. Bytes in, a table or one refusal out;
// no file is opened here, so that the console (which reads the file) and
// the page (which is handed its bytes) take one and the same reader.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "model/model.h"

// ===== the values a file sets =====
// Each value of an item that a file sets, in the order of a line: its name
// (a column of the file, and the page's field), its kind, its range and
// where the record keeps it. Every range keeps the sums of five items plus
// the largest base value in int (items.cpp checks that it does).
struct itemfield {
    const char* name;
    bool single;        // a single-precision number; else an integer
    int lo, hi;         // the range, both ends taken
    int weapon::*i;     // where an integer lives
    float weapon::*f;   // where a single-precision number lives
    template <class T> bool holds(T v) const { return v >= lo && v <= hi; }
};
constexpr int nfields = 4;
inline constexpr itemfield fields[nfields] = {
    {"ad", false, 0, 100000, &weapon::ad, nullptr},      // attack damage
    {"adsp", true, 0, 10000, nullptr, &weapon::adsp},    // attack-speed bonus, percent
    {"crit", false, 0, 100, &weapon::crit, nullptr},     // critical strike chance, percent
    {"adbk1", false, 0, 10000, &weapon::adbk1, nullptr}, // flat armour penetration
};

// ===== the rules a file sets =====
// Each rule a line may give after the four values, as KEY=VALUE: its key
// (GBK), the word its messages name it by (ASCII), its range and where an
// item's rule keeps it. Every value is an integer. A rule at its none
// value (rule{}'s) is no rule.
struct itemkey {
    const char* key;
    const char* what;
    int lo, hi;
    int rule::*v;
    bool holds(int x) const { return x >= lo && x <= hi; }
};
constexpr int nkeys = 6;
inline constexpr itemkey itemkeys[nkeys] = {
    {"\xb4\xa9\xcd\xb8", "penetration", 0, 100, &rule::pen},              // 穿透
    {"\xb5\xfe\xb4\xa9", "stacking penetration", 0, 100, &rule::stack},   // 叠穿
    {"\xcc\xd8\xd0\xa7", "on-hit damage", 0, 10000, &rule::hit},          // 特效
    {"\xd5\xe6\xc9\xcb", "true damage", 0, 10000, &rule::tru},            // 真伤
    {"\xb1\xa9\xc9\xcb", "critical damage", 200, 1000, &rule::critd},     // 暴伤
    {"\xbc\xdb\xb8\xf1", "price", 0, 100000, &rule::price},               // 价格
};

// ===== tables =====

// A table as a file makes it: the compiled-in items in slots 0 to
// nstock-1, each kept or removed, then the items the file adds, in file
// order. The search's table (useitems) leaves the removed ones out.
struct itemtable {
    int n = nstock;            // slots in use: nstock and the items added
    weapon w[maxitems + nstock];  // names and four values
    rule r[maxitems + nstock];    // rules
    bool gone[nstock] = {};       // compiled-in items removed
    int count() const;            // the items that take part in builds
};

// The compiled-in table.
itemtable stocktable();

// ===== bounds =====
constexpr size_t itemcap = 65536;  // the largest file, in bytes: far more than any table takes
constexpr size_t linecap = 1024;   // the longest line, in bytes, its line end left out

// ===== reading =====

// Turns a UTF-8 text into GBK; false where it is no UTF-8 or holds a
// character that GBK lacks. Each front end gives its own: the console the
// system's conversion, the page the host's decoder's.
using gbkfn = bool (*)(std::string_view utf8, std::string& gbk);

// What reading a file gave: the table (the compiled-in one with the file's
// values, rules, items added and removed), or a refusal: the line it is about (from 1; 0 for the file as a
// whole) and the reason, in the words the console prints after the file's
// name (ASCII).
struct itemsread {
    itemtable table;
    int line = 0;
    std::string why;  // empty when the file was taken
    bool ok() const { return why.empty(); }
};

// Read an item file's bytes: UTF-8 (with or without a byte-order mark) or
// GBK, told apart by the bytes. A line is an item's name and its four
// values, then any KEY=VALUE rules; or a name and "-", which removes a
// compiled-in item. A name that is no compiled-in item's adds an item.
itemsread readitems(std::string_view bytes, gbkfn togbk);

// Read word w as a file's value of field f into x, as readitems reads it
// (a form for each value can check it alike); the reason if it is none
// ("adsp is not a number", "crit out of range (0 to 100)"), else empty and
// x's field set.
std::string itemvalue(const itemfield& f, std::string_view w, weapon& x);
// Read word w as the value of rule key f into x, alike; the reason if it is
// none ("price is not an integer"), else empty and x's rule set.
std::string rulevalue(const itemkey& f, std::string_view w, rule& x);
// Whether a GBK name can name an item: 1 to 4 Chinese characters.
bool itemname(std::string_view gbk);

// The refusals about the file as a whole, which the console also gives
// before it has read the file (from its size, and from what it is).
namespace itemwhy {
constexpr const char* large = "larger than 65536 bytes";
constexpr const char* binary = "a binary file, not a table of items";
}  // namespace itemwhy

// ===== the table in force =====

// Put a table that was read in force for every pass to come; false when
// there is no memory for its results (the table in force kept).
bool useitems(const itemtable& table);
// The table in force, as the last useitems put it (the compiled-in one
// before).
const itemtable& initems();
// One value of an item as a file writes it, in its shortest form that reads
// back the same: 60, 12.5.
std::string valtext(const itemfield& f, const weapon& w);
// A table in the file's format (GBK): a comment line naming the columns,
// then one item a line in slot order, with its rules: every rule the item
// holds, and every rule a compiled-in item holds by default, even where
// the table sets it to none; a removed item as "NAME\t-". Read back, it
// gives the same table.
std::string listitems(const itemtable& table);
