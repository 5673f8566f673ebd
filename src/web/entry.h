// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's entry points share. Each file here defines its kv_*
// exports and says at its top what they take and give:
//   entry.cpp     results, the rules' figures, the item names, the whole
//                 dialogue
//   input.cpp     the page's own input (full-width forms) and the settings
//   ranking.cpp   the pass: ranking, filter, listing, a build's line and
//                 curve
//   answers.cpp   builds left out, the next item, a build against the top
//   order.cpp     the view sorted by a column, twins folded, and as CSV
//   build.cpp     the builds that complete the items held, the order to
//                 buy a build, a build in the ranking of its own size
//   leaders.cpp   the leaders at every armour
//   items.cpp     the item table: its values seen, changed, linked, saved
//                 and loaded as the console's item file
// (pool.h: the searches beside the page's pass that the answers make, and
// the rankings of every size and the figures as shown, in sized.cpp.)
// All take text as (p, size), size bytes at p, and give results that stay
// valid until the next call, kv_len() their size.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

// The page's build exports these by name; the fuzzer's native build calls
// them directly.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define KV_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define KV_EXPORT extern "C"
#endif

namespace web {

// ===== results (entry.cpp) =====

// The text's bytes, cut after kv_cap() + 1 as the console cuts a word too
// long to be any answer or name.
std::string_view text(const char* p, int size);

// s as the call's result, kv_len() its size.
const char* give(std::string s);
// v's figures as the call's result, kv_len() of them.
const float* give(const std::vector<float>& v);

// ===== input (input.cpp) =====

// UTF-8 text with its full-width forms read as ASCII: all of them (a
// field's text), or only the space (words, whose other characters are
// matched as they are).
std::string halfwidths(std::string_view u, bool all);

// ===== the pass (ranking.cpp) =====

// The build of that UTF-8 name in the page's pass (the last kv_rank's);
// null if none.
const weapon* find(std::string_view name);

// The pass kept for kv_rank dropped, once a dialogue has run the engine
// over it.
void forget();

// The settings and the item values that a search's builds depend on, to
// tell whether one made earlier still holds: equal bytes, equal builds.
struct made {
    int ad, armor, pb, mq, sx, x;
    float aps, gain;
    int table;        // the tables put in force before (settable's count)
};
made madenow();
bool holds(const made& then, const made& now);

// What the listing writes for up to a visible builds of x from position s,
// as GBK.
std::string listing(const weapon* x, int s, int a);

// The line of x[s] as the listing prints it, as GBK.
std::string line(const weapon* x, int s);

// ===== prices (items.cpp) =====

// Whether an item in force has a price.
bool priced();
// A build's total price, a tab, and its 均伤 per 1,000 gold (empty for a
// total of 0), as kv_price gives them; "" where an item of it has none.
std::string price(const weapon& w);
// A build's prices as figures: false where an item of it has none; else
// its total in gold and its 均伤 per 1,000 gold (NaN for a total of 0),
// which price() prints as the listing prints a 均伤.
bool prices(const weapon& w, long long& total, double& perk);
// The price of item it as a step towards the items of bits (a build), as
// text; "" where an item of bits has none.
std::string stepprice(std::uint32_t bits, int it);

}  // namespace web
