// SPDX-License-Identifier: GPL-3.0-or-later
// Write to the console a character cut between two writes, then a run of
// double-byte characters longer than the console path converts at once:
// the second write must start with the cut character's second byte, and
// the run must read whole (无 and 3000 of 尽).
#include <ostream>
#include <string>

#include "term/term.h"

int main() {
    std::istream* in;
    std::ostream* out;
    termopen(in, out, nullptr, {});
    std::string a = "x\xce", b = "\xde";  // 无 is CE DE, 尽 is BE A1
    for (int k = 0; k < 3000; k++) b += "\xbe\xa1";
    b += "\n";
    out->write(a.data(), (std::streamsize)a.size());
    out->write(b.data(), (std::streamsize)b.size());
    out->flush();
    return *out ? 0 : 1;
}
