// SPDX-License-Identifier: GPL-3.0-or-later
// The page's input and the settings: the fields' rules and values, and the
// full-width forms a Chinese input method types, read as the ASCII ones
// the console takes. Text as entry.cpp says.
//
//   const char* kv_fields()  the settings, a line each in the order of
//                            kv_set's f: name, kind (i: integer, f: single
//                            precision), lowest and highest value taken,
//                            and the range in words, tab-separated
//   const char* kv_blanks()  the characters that separate words: the
//                            console's blanks, and the full-width space
//   int kv_set(p, size, f)   setting f read from the text as the console's
//                            question reads an answer, the whole text one
//                            word (blanks at its ends aside) and applied if
//                            taken; 1 if refused, when it keeps its value.
//                            Full-width digits, signs and points count as
//                            ASCII ones here (the page's own input).
//   const char* kv_values()  the settings in force, in kv_set's order,
//                            space-separated (at start: start-up values)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue/dialogue.h"
#include "streams/streams.h"
#include "web/entry.h"
#include "web/gbk.h"

// ===== the page's own input: full-width forms =====

// The ideographic space, which separates words as a blank does.
static constexpr std::string_view widespace = "\xE3\x80\x80";  // U+3000

// The ASCII character that the full-width form at the start of UTF-8 text
// u stands for, its length being 3: ０-９ ＋ － ． (U+FF10-FF19, FF0B,
// FF0D, FF0E: EF BC xx), 。 as a point (U+3002) and the ideographic space
// as a blank. A Chinese input method in full-width mode types these. 0 if
// there is none.
static char halfwidth(std::string_view u) {
    if (u.size() < 3) return 0;
    if (u.substr(0, 3) == widespace) return ' ';
    const unsigned char a = u[0], b = u[1], c = u[2];
    if (a == 0xEF && b == 0xBC) {
        if (c >= 0x90 && c <= 0x99) return char('0' + (c - 0x90));
        if (c == 0x8B) return '+';
        if (c == 0x8D) return '-';
        if (c == 0x8E) return '.';
    }
    if (a == 0xE3 && b == 0x80 && c == 0x82) return '.';
    return 0;
}

// The text with its full-width forms folded, all of them or only the
// space (entry.h).
std::string web::halfwidths(std::string_view u, bool all) {
    std::string a;
    while (!u.empty()) {
        const char h = halfwidth(u);
        const bool fold = h == ' ' || (h && all);
        a += fold ? h : u.front();
        u.remove_prefix(fold ? 3 : 1);
    }
    return a;
}

// A field's text as the questions' word: its full-width forms read as
// ASCII (the console reads only ASCII ones), then blanks at its ends
// dropped. A text too long for any answer stays as it is, too long. A
// blank left inside, or another byte outside ASCII (where GBK and UTF-8
// differ), is refused by wordint and wordflt as any other non-digit is.
static std::string word(std::string_view s) {
    const std::string a = s.size() > wordcap ? std::string(s) : web::halfwidths(s, true);
    std::string_view w = a;
    while (!w.empty() && blank((unsigned char)w.front())) w.remove_prefix(1);
    while (!w.empty() && blank((unsigned char)w.back())) w.remove_suffix(1);
    return std::string(w);
}

// The shortest general-notation text of v that reads back as v.
static void shortest(std::string& o, float v) {
    if (std::isnan(v)) { o += "NaN"; return; }
    if (std::isinf(v)) { o += v < 0 ? "-Infinity" : "Infinity"; return; }
    char b[32];
    for (int prec = 1; prec <= 9; prec++) {
        std::snprintf(b, sizeof b, "%.*g", prec, (double)v);
        if (std::strtof(b, nullptr) == v) break;
    }
    o += b;
}

// ===== the settings' rules =====

KV_EXPORT const char* kv_fields() {
    std::string g;
    for (const setting& s : settings) {
        g += s.name;
        g += s.single ? "\tf\t" : "\ti\t";
        g += std::to_string(s.lo) + '\t' + std::to_string(s.hi) + '\t';
        g += rangetext(s);
        g += '\n';
    }
    return web::give(toutf8(g));
}

KV_EXPORT const char* kv_blanks() {
    std::string b;
    for (int c = 1; c < 128; c++)
        if (blank(c)) b += (char)c;
    b += widespace;
    return web::give(b);
}

// ===== settings =====

KV_EXPORT int kv_set(const char* p, int size, int f) {
    if (f < 0 || f >= nsettings) return 1;
    return take(settings[f], word(web::text(p, size))) ? 0 : 1;
}

KV_EXPORT const char* kv_values() {
    std::string v;
    for (const setting& s : settings) {
        if (!v.empty()) v += ' ';
        if (s.single) shortest(v, *s.f);
        else v += std::to_string(*s.i);
    }
    return web::give(v);
}
