// SPDX-License-Identifier: GPL-3.0-or-later
// kelvora: ranks item builds by average damage per second.
#include <string>
#include <vector>

#include "args.h"
#include "dialogue/dialogue.h"
#include "itemfile.h"
#include "items/items.h"
#include "model/model.h"
#include "streams/streams.h"
#include "term/console.h"

int main(int argc, char** argv) {
    options o;
    int r = args(argc, argv, o);
    if (r >= 0) return r;
    // An item file is read, or refused, before anything is asked.
    if (o.items && (r = loaditems(o.items)) >= 0) return r;
    std::vector<std::string> names;  // the items, which a command may be completed to
    for (int s = 0; s < nitems; s++) names.emplace_back(wp[s].name.sv());
    conopen(o.enc, names);
    if (o.list) put(listitems(initems()));
    else loop();
    return conclose();
}
