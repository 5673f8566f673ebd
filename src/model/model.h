// SPDX-License-Identifier: GPL-3.0-or-later
// The build model's data: the record shared by items and builds, the items'
// rules, the item table, the result array, the settings and the counters.
// Everything lives for the whole run; the result array is sized when a
// table is put in force, and nothing is allocated per build.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

// ===== names =====

// A GBK byte string of at most 40 bytes (five item names of up to four
// characters), kept inside the record so that a build costs no allocation.
struct nm {
    static constexpr int item = 8;  // the longest item name, in bytes
    static constexpr int cap = 5 * item;
    unsigned char n = 0;  // bytes in use
    char b[cap] = {};

    nm() = default;
    nm(const char* s) { set(s, std::strlen(s)); }
    void set(const char* s, size_t len) { n = (unsigned char)len; std::memcpy(b, s, len); }
    // An item name (or none, for the pad) is copied as a whole
    // item's room whatever its length: bytes past n are never used.
    void add(const nm& o) {
        if (o.n <= item && n <= cap - item) std::memcpy(b + n, o.b, item);
        else std::memcpy(b + n, o.b, o.n);
        n = (unsigned char)(n + o.n);
    }
    std::string_view sv() const { return {b, n}; }
    bool empty() const { return n == 0; }
    bool operator==(std::string_view s) const { return sv() == s; }
    bool has(std::string_view w) const { return sv().find(w) != std::string_view::npos; }
};

// ===== the record =====

// An item, or an evaluated build: the sums of its items after the item
// rules. All zero bytes is the empty record.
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
    std::uint32_t has = 0;  // a build's items: bit it for item it
    int critup = 0; // how far a build's critical hit lies above 200% of the attack (0: the usual double hit)
};

// ===== an item's rules =====

// What an item adds to a build beyond its four values. Each rule has a
// value that means none (the defaults here), so that an item holds every
// rule, most of them as none.
struct rule {
    int pen = 0;      // 穿透: percent armour penetration; a build takes its largest
    int stack = 0;    // 叠穿: percent penetration stacked on the largest, item by item
    int hit = 0;      // 特效: on-hit physical damage, reduced by armour
    int tru = 0;      // 真伤: on-hit damage that armour does not reduce
    int critd = 200;  // 暴伤: a critical hit's damage, in percent of the attack; a build takes its largest
    int price = -1;   // 价格: the item's price in gold, for the page; -1: none given
    int ask = 0;      // 1-3: its on-hit damage is a question's answer (adepb, ademq, adesx); 0: hit is
};

// ===== tables =====

constexpr int maxitems = 32;    // items in a table at most: a build's items are bits of a 32-bit word
constexpr int padslot = maxitems; // the empty item's slot, which pads a build's free positions
constexpr int nstock = 20;      // the compiled-in items

extern const weapon wp0[nstock]; // the compiled-in items
extern const rule wr0[nstock];   // their rules
extern int nitems;               // items in force, in slots 0 to nitems-1
extern weapon wp[maxitems + 1];  // the items in force, then empty slots up to the pad (padslot)
extern rule wr[maxitems + 1];    // their rules, slot by slot; none for empty slots and the pad
extern weapon* comb;             // the evaluated builds, ranked after the search
extern int nslot;                // slots of comb: enough for every build of the table in force
extern int tables;               // tables put in force so far: what was searched with an earlier one is stale

// The marker name of a record that the filter has hidden.
constexpr std::string_view hidden = "7";

// Put cnt items with their rules in force (0 <= cnt <= maxitems) and size the
// result array for them, emptied; false, the table in force kept, when
// there is no memory for it.
bool settable(int cnt, const weapon* w, const rule* r);

// ===== settings =====

extern int ad0;      // base attack damage
extern float apsd0;  // base attacks per second
extern float apsd1;  // attacks per second gained per 100% attack-speed bonus
extern int armor0;   // the enemy's armour
extern int adepb;    // on-hit bonus of 破败 (ask 1)
extern int ademq;    // on-hit bonus of 魔切 (ask 2)
extern int adesx;    // on-hit bonus of 三项 (ask 3)

// ===== counters =====

extern int num;      // items per build (1-5); the prompts park first answers here
extern int num1;     // result slots cleared, listed and filtered: 5555, or 15555 for five, or the builds and one more
extern int t;        // builds written by the search; afterwards the page offset
extern int i, j, k, m, n;  // item slots of the build being evaluated; i is also the listing position

// Put every setting and counter back to its start-up value and empty the
// result array, as at process start (a test or fuzz input starts from here).
void reset();
