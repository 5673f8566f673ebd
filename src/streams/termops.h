// SPDX-License-Identifier: GPL-3.0-or-later
// The seam between the dialogue's streams and a system's console: what the
// console adds to bound streams (clearing, key waits, histories), handed
// over as a table of calls so that the streams link without any console,
// as the web page, the fuzzer and the tests use them.
#pragma once
#include "streams/streams.h"

// What the console adds to the bound streams, called by streams.cpp while
// the process's own streams are bound.
struct termops {
    void (*ask)(ask a);  // the question that the next line read answers
    void (*clear)();     // clear the console; its output is flushed first
    void (*key)();       // press-any-key line and one key, flushed first
    void (*eof)();       // end of input at a question: end the line on a console
    void (*close)();     // give the console back as it was; flush what is held
};
// The streams just bound (conbind) are the process's own, worked by t;
// console tells whether both ends are an interactive console.
void conlive(const termops& t, bool console);
