// SPDX-License-Identifier: GPL-3.0-or-later
// The build model's data: the record shared by items and builds, the item
// table, the search bounds, the result array, the settings and the counters.
// Everything lives for the whole run; nothing is allocated per build.
#pragma once
#include <cstring>
#include <string_view>

// ===== names =====

// A GBK byte string of at most 20 bytes (five two-character item names),
// kept inside the record so that a build costs no allocation.
struct nm {
    static constexpr int cap = 20;
    unsigned char n = 0;  // bytes in use
    char b[cap] = {};

    nm() = default;
    nm(const char* s) { set(s, std::strlen(s)); }
    void set(const char* s, size_t len) { n = (unsigned char)len; std::memcpy(b, s, len); }
    // An item name (four bytes, or none for the pad) is copied as four
    // bytes whatever its length: bytes past n are never used.
    void add(const nm& o) {
        if (o.n <= 4 && n <= cap - 4) std::memcpy(b + n, o.b, 4);
        else std::memcpy(b + n, o.b, o.n);
        n = (unsigned char)(n + o.n);
    }
    std::string_view sv() const { return {b, n}; }
    bool empty() const { return n == 0; }
    bool operator==(std::string_view s) const { return sv() == s; }
    bool has(std::string_view w) const { return sv().find(w) != std::string_view::npos; }
};

// ===== the record =====

// An item, or an evaluated build: the sums of its items after the item rules.
struct weapon {
    nm name;        // item name, or the concatenated names of a build's items
    int ad = 0;     // attack damage (a build: items plus ad0)
    float adsp = 0; // item: attack-speed bonus in percent; build: attacks per second
    int crit = 0;   // critical strike chance in percent, summed, uncapped
    int adbk1 = 0;  // flat armour penetration
    int adbk2 = 0;  // percent armour penetration
    int ade = 0;    // on-hit physical damage, reduced by armour
    int ape = 0;    // on-hit damage that armour does not reduce
    float da = 0;   // average damage per second
};

// ===== tables =====

constexpr int nslot = 15555;  // result slots, enough for every five-item build
constexpr int pad = 20;       // the empty item that pads a build's free positions

extern const weapon wp0[pad]; // the compiled-in items 0-19
extern weapon wp[25];         // items in force 0-19 (wp0's, or an item file's), the pad 20, four unused slots
extern const int bottom[5][5];// bottom[x-1][s]: loop bound of position s for builds of x items
extern weapon comb[nslot];    // the evaluated builds, ranked after the search

// The marker name of a record that the filter has hidden.
constexpr std::string_view hidden = "7";

// ===== settings =====

extern int ad0;      // base attack damage
extern float apsd0;  // base attacks per second
extern float apsd1;  // attacks per second gained per 100% attack-speed bonus
extern int armor0;   // the enemy's armour
extern int adepb;    // on-hit bonus of item 1
extern int ademq;    // on-hit bonus of item 2
extern int adesx;    // on-hit bonus of item 3

// ===== counters =====

extern int num;      // items per build (1-5); the prompts park first answers here
extern int num1;     // result slots cleared, listed and filtered: 5555, or 15555 for five
extern int t;        // builds written by the search; afterwards the page offset
extern int i, j, k, m, n;  // item slots of the build being evaluated; i is also the listing position

// Put every setting and counter back to its start-up value and empty the
// result array, as at process start (a test or fuzz input starts from here).
void reset();
