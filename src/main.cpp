// SPDX-License-Identifier: GPL-3.0-or-later
// kelvora: ranks item builds by average damage per second.
#include "args.h"
#include "con.h"
#include "dialogue.h"

int main(int argc, char** argv) {
    const char* enc = nullptr;  // -e NAME: encoding of standard input and output; null: the default
    int r = args(argc, argv, enc);
    if (r >= 0) return r;
    conopen(enc);
    loop();
    return conclose();
}
