// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the item file's reader. Any bytes are taken or refused,
// never crash or hang it; a refusal about a line names a line the file has,
// one about the whole file names none; a table taken holds values in their
// ranges, and the text written of it reads back as the same table.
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
    for (int it = 0; it < pad; it++)
        for (const itemfield& f : fields)
            check(f.single ? f.holds(r.table[it].*f.f) : f.holds(r.table[it].*f.i));
    const itemsread back = readitems(listitems(r.table), sysgbk);
    check(back.ok());
    for (int it = 0; it < pad; it++) {
        const weapon &a = r.table[it], &b = back.table[it];
        check(a.ad == b.ad && a.crit == b.crit && a.adbk1 == b.adbk1 && a.name == b.name.sv());
        check(std::memcmp(&a.adsp, &b.adsp, sizeof a.adsp) == 0);
    }
    return 0;
}
