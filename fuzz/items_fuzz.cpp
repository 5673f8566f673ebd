// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the item file's reader. Any bytes are taken or refused,
// never crash or hang it; a refusal about a line names a line the file has,
// one about the whole file names none; a table taken holds at most 32
// items, each named as an item may be and once, values and rules in their
// ranges, no 特效 on an item that takes a question's answer, and the text
// written of it reads back as the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "items/items.h"
#include "term/enc.h"

namespace {

// The console's conversion of UTF-8 names.
bool sysgbk(std::string_view u, std::string& g) { return sysrecode("UTF-8", false, std::string(u), g); }

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    const itemsread r = readitems(s, sysgbk);
    if (!r.ok()) {
        const bool whole = r.why == itemwhy::large || r.why == itemwhy::binary;
        int lines = 1;
        for (char c : s) lines += c == '\n';
        check(whole ? r.line == 0 : r.line >= 1 && r.line <= lines);
        return 0;
    }
    const itemtable& tb = r.table;
    check(tb.count() <= maxitems && tb.n >= nstock && tb.n <= maxitems + nstock);
    for (int it = 0; it < tb.n; it++) {
        if (it < nstock && tb.gone[it]) continue;
        for (const itemfield& f : fields) check(f.single ? f.holds(tb.w[it].*f.f) : f.holds(tb.w[it].*f.i));
        for (const itemkey& key : itemkeys) check(key.holds(tb.r[it].*key.v) || (key.v == &rule::price && tb.r[it].price == -1));
        check(tb.r[it].ask == 0 || tb.r[it].hit == 0);
        check(itemname(tb.w[it].name.sv()));
        for (int o = 0; o < it; o++) check(!(tb.w[o].name == tb.w[it].name.sv()));
    }
    const itemsread back = readitems(listitems(tb), sysgbk);
    check(back.ok() && back.table.n == tb.n);
    for (int it = 0; it < tb.n; it++) {
        check(it >= nstock || back.table.gone[it] == tb.gone[it]);
        if (it < nstock && tb.gone[it]) continue;
        const weapon &a = tb.w[it], &b = back.table.w[it];
        check(a.ad == b.ad && a.crit == b.crit && a.adbk1 == b.adbk1 && a.name == b.name.sv());
        check(std::memcmp(&a.adsp, &b.adsp, sizeof a.adsp) == 0);
        for (const itemkey& key : itemkeys) check(tb.r[it].*key.v == back.table.r[it].*key.v);
    }
    return 0;
}
