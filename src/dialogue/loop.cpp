// SPDX-License-Identifier: GPL-3.0-or-later
// ===== main loop =====
// One pass: settings, search, ranking, the first page, then commands until
// "/" or a filter that leaves nothing.

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "model/evaluate.h"
#include "dialogue/format.h"
#include "dialogue/text.h"

std::string fwp;

void loop() {
    setgeneral();  // figures start in general notation, as on a new stream
    for (;;) {
        if (!setnum()) return;
        search(num);
        rank(t);
        show(0, pagesize, comb);
        t = 0;
        do {
            put(txt::command);
            if (!getword(fwp, ask::command)) return;
            if (fwp == txt::all) {
                cls();
                show(0, num1, comb);
                anykey();
                break;
            }
            if (fwp == txt::next || fwp == txt::next2) {
                // Past the last slot every page is empty: stop counting there.
                if (t < num1) t += pagesize;
                show(t, pagesize, comb);
            } else {
                pinkwp(fwp);
            }
        } while (fwp != txt::all);
        cls();
    }
}

// The page, the in-process tests and the fuzzer each start the dialogue as
// a new process would, with nothing left from an earlier run.
#ifndef __EMSCRIPTEN__
int run(std::istream& in, std::ostream& out) {
    reset();
    conbind(in, out);
    loop();
    return conclose();
}
#endif

int run(std::string_view in, std::string& out) {
    reset();
    conbind(in, out);
    loop();
    return conclose();
}
