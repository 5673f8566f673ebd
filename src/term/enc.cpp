// SPDX-License-Identifier: GPL-3.0-or-later
#include "term/enc.h"

std::string encnorm(const std::string& name) {
    std::string r;
    for (char c : name) {
        if (c == '-' || c == '_') continue;
        r += (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
    }
    return r;
}

bool gbkname(const std::string& name) {
    std::string n = encnorm(name);
    return n == "GBK" || n == "GB2312" || n == "GB18030" || n == "CP936" || n == "EUCCN";
}

bool utf8name(const std::string& name) { return encnorm(name) == "UTF8"; }

// Names of encodings that change ASCII or keep a shift state, whether or
// not the system knows them.
static bool unfitname(const std::string& n) {
    for (const char* p : {"UTF16", "UTF32", "UCS", "ISO2022"})
        if (n.rfind(p, 0) == 0) return true;
    return n == "UTF7";
}

encfit encusable(const char* name) {
    std::string n = encnorm(name);
    if (n.empty()) return encfit::unknown;  // iconv would take the locale's
    if (gbkname(n)) return encfit::yes;
    if (!syshas(name)) return unfitname(n) ? encfit::unfit : encfit::unknown;
    // ASCII must stay ASCII, byte for byte, both ways: the dialogue's
    // digits, commands and separators pass through as they are.
    std::string ascii = "\t\n\r", a, b;
    for (char c = ' '; c <= '~'; c++) ascii += c;
    if (!sysrecode(name, true, ascii, a) || a != ascii || !sysrecode(name, false, ascii, b) || b != ascii)
        return encfit::unfit;
    // No shift state: each character the encoding has stands on its own,
    // with no escape or shift byte before it or after the text.
    for (const char* zh : {"\xce\xde", "\xa1\xb6", "\xa3\xba", "\xa4\xa2", "\xa7\xa1", "\xa8\xa6"}) {
        std::string c;
        if (!sysrecode(name, true, zh, c)) continue;  // not in the encoding: it becomes '?'
        if (c.find_first_of("\x1b\x0e\x0f") != std::string::npos) return encfit::unfit;
    }
    return encfit::yes;
}
