// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the console's character conversion. Arbitrary bytes,
// cut into arbitrary pieces as reads may cut them, must convert exactly
// as they do in one piece, and no space, tab or line end may be lost.
//
// Input: byte 0 picks the conversion, byte 1 the number of cuts (0-15),
// then one byte per cut (the length of a piece); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "term/conv.h"

namespace {

struct pair {
    const char *to, *from;
};
const pair pairs[] = {
    {"GBK", "UTF-8"},       // typed on a UTF-8 terminal
    {"UTF-8", "GBK"},       // printed to it
    {"GBK", "BIG5"},        // a double-byte terminal encoding
    {"GBK", "ISO-8859-1"},  // a single-byte one
    {"ISO-8859-1", "GBK"},  // printing what it mostly lacks
};

std::string run(const pair& p, const std::vector<std::string>& pieces) {
    conv c;
    if (!c.open(p.to, p.from)) std::abort();
    std::string out;
    for (const std::string& s : pieces) c.feed(s.data(), s.size(), out);
    c.end(out);
    return out;
}

size_t count(const std::string& s, char c) {
    size_t n = 0;
    for (char x : s) n += x == c;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const pair& p = pairs[data[0] % (sizeof pairs / sizeof pairs[0])];
    size_t cuts = data[1] % 16;
    if (size < 2 + cuts) return 0;
    const char* text = reinterpret_cast<const char*>(data + 2 + cuts);
    const std::string all(text, size - 2 - cuts);

    std::vector<std::string> pieces;
    size_t at = 0;
    for (size_t c = 0; c < cuts; c++) {
        size_t len = data[2 + c];
        if (len > all.size() - at) len = all.size() - at;
        pieces.push_back(all.substr(at, len));
        at += len;
    }
    pieces.push_back(all.substr(at));

    const std::string whole = run(p, {all});
    if (run(p, pieces) != whole) std::abort();
    for (char ws : {' ', '\t', '\r', '\n'})
        if (count(whole, ws) != count(all, ws)) std::abort();
    return 0;
}
