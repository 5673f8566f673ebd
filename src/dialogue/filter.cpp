// SPDX-License-Identifier: GPL-3.0-or-later
// ===== name filter =====
// Hides, in place, every build whose name lacks the word, so that filters
// typed one after another narrow the ranking further.

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "model/model.h"
#include "dialogue/text.h"

// The position i and the flag j are pinkwp's own, apart from the search's
// globals of the same names, which a filter leaves as they are.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#endif
void pinkwp(std::string& a) {
    bool j = false;  // something matched
    for (int i = 0; i < num1; i++) {
        if (comb[i].name.has(a)) j = true;
        else if (!(comb[i].name == hidden)) comb[i].name = nm(hidden.data());
    }
    if (!j) {
        put(txt::none);
        a = txt::all;
        anykey();
        return;
    }
    cls();
    put(txt::found);
    put(a);
    put("\n");
    show(0, pagesize, comb);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
