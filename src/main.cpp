// SPDX-License-Identifier: GPL-3.0-or-later
// kelvora: ranks item builds by average damage per second.
#include <string>
#include <vector>

#include "args.h"
#include "dialogue/dialogue.h"
#include "model/model.h"
#include "streams/streams.h"
#include "term/console.h"

int main(int argc, char** argv) {
    const char* enc = nullptr;  // -e NAME: encoding of standard input and output; null: the default
    int r = args(argc, argv, enc);
    if (r >= 0) return r;
    std::vector<std::string> names;  // the items, which a command may be completed to
    for (int s = 0; s < pad; s++) names.emplace_back(wp[s].name.sv());
    conopen(enc, names);
    loop();
    return conclose();
}
