// SPDX-License-Identifier: GPL-3.0-or-later
// The item file: a table of items' values that replaces the compiled-in
// ones, its reader and its writer. Bytes in, a table or one refusal out;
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

// ===== bounds =====
constexpr size_t itemcap = 65536;  // the largest file, in bytes: far more than any table takes
constexpr size_t linecap = 1024;   // the longest line, in bytes, its line end left out

// ===== reading =====

// Turns a UTF-8 text into GBK; false where it is no UTF-8 or holds a
// character that GBK lacks. Each front end gives its own: the console the
// system's conversion, the page the host's decoder's.
using gbkfn = bool (*)(std::string_view utf8, std::string& gbk);

// What reading a file gave: the table in force (wp0 with the file's values
// put in), or a refusal: the line it is about (from 1; 0 for the file as a
// whole) and the reason, in the words the console prints after the file's
// name (ASCII).
struct itemsread {
    weapon table[pad];
    int line = 0;
    std::string why;  // empty when the file was taken
    bool ok() const { return why.empty(); }
};

// Read an item file's bytes: UTF-8 (with or without a byte-order mark) or
// GBK, told apart by the bytes.
itemsread readitems(std::string_view bytes, gbkfn togbk);

// Read word w as a file's value of field f into x, as readitems reads it
// (a form for each value can check it alike); the reason if it is none
// ("adsp is not a number", "crit out of range (0 to 100)"), else empty and
// x's field set.
std::string itemvalue(const itemfield& f, std::string_view w, weapon& x);

// The refusals about the file as a whole, which the console also gives
// before it has read the file (from its size, and from what it is).
namespace itemwhy {
constexpr const char* large = "larger than 65536 bytes";
constexpr const char* binary = "a binary file, not a table of items";
}  // namespace itemwhy

// ===== the table in force =====

// Put a table that was read in force for every pass to come.
void useitems(const weapon (&table)[pad]);
// One value of an item as a file writes it, in its shortest form that reads
// back the same: 60, 12.5.
std::string valtext(const itemfield& f, const weapon& w);
// A table in the file's format (GBK): a comment line naming the columns,
// then one item a line in slot order.
std::string listitems(const weapon* table);
