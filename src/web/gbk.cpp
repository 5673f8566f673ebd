// SPDX-License-Identifier: GPL-3.0-or-later
#include "gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// ===== the table =====
// A GBK character is one ASCII byte, or a lead byte 0x81-0xFE and a trail
// byte 0x40-0xFE other than 0x7F. Every one of them is in the Basic
// Multilingual Plane.

namespace {
constexpr int leads = 0xFE - 0x81 + 1, trails = 0xFE - 0x40 + 1;

struct table {
    char16_t uni[leads * trails] = {};                  // by pair; 0: no character
    std::vector<std::pair<char16_t, std::uint16_t>> by;  // (code point, pair), sorted
    table();
};

// Decode each pair alone through iconv, into UTF-32 little-endian.
table::table() {
    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    if (cd == (iconv_t)-1) return;
    for (int l = 0; l < leads; l++) {
        for (int r = 0; r < trails; r++) {
            if (r + 0x40 == 0x7F) continue;
            char in[2] = {(char)(l + 0x81), (char)(r + 0x40)};
            unsigned char out[8];
            char* ip = in;
            char* op = (char*)out;
            size_t il = 2, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1 || il || ol != 4) continue;
            std::uint32_t u = out[0] | out[1] << 8 | out[2] << 16 | (std::uint32_t)out[3] << 24;
            if (u < 0x80 || u > 0xFFFF) continue;
            uni[l * trails + r] = (char16_t)u;
            by.push_back({(char16_t)u, (std::uint16_t)((l + 0x81) << 8 | (r + 0x40))});
        }
    }
    iconv_close(cd);
    std::sort(by.begin(), by.end());
}

const table& tab() {
    static const table t;
    return t;
}

void put8(std::string& o, std::uint32_t u) {
    if (u < 0x80) {
        o += (char)u;
    } else if (u < 0x800) {
        o += (char)(0xC0 | u >> 6);
        o += (char)(0x80 | (u & 0x3F));
    } else {
        o += (char)(0xE0 | u >> 12);
        o += (char)(0x80 | (u >> 6 & 0x3F));
        o += (char)(0x80 | (u & 0x3F));
    }
}
}  // namespace

// ===== conversion =====

std::string toutf8(std::string_view s) {
    std::string o;
    o.reserve(s.size() + s.size() / 2);
    for (size_t p = 0; p < s.size(); p++) {
        unsigned char c = (unsigned char)s[p];
        if (c < 0x80) {
            o += (char)c;
            continue;
        }
        unsigned char r = p + 1 < s.size() ? (unsigned char)s[p + 1] : 0;
        char16_t u = 0;
        if (c >= 0x81 && c <= 0xFE && r >= 0x40 && r <= 0xFE && r != 0x7F)
            u = tab().uni[(c - 0x81) * trails + (r - 0x40)];
        if (u) {
            put8(o, u);
            p++;
        } else {
            o += '?';
        }
    }
    return o;
}

// One UTF-8 character at s[p]: its code point, and p moved past it; a
// byte that starts none gives 0xFFFD and moves one byte.
static std::uint32_t next8(std::string_view s, size_t& p) {
    unsigned char c = (unsigned char)s[p++];
    int more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    std::uint32_t u = c & (0x3F >> more);
    size_t q = p;
    for (int k = 0; k < more; k++, q++) {
        if (q >= s.size() || ((unsigned char)s[q] & 0xC0) != 0x80) return 0xFFFD;
        u = u << 6 | ((unsigned char)s[q] & 0x3F);
    }
    static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (u < least[more] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0xFFFD;
    p = q;
    return u;
}

std::string togbk(std::string_view s) {
    std::string o;
    o.reserve(s.size());
    for (size_t p = 0; p < s.size();) {
        if ((unsigned char)s[p] < 0x80) {
            o += s[p++];
            continue;
        }
        std::uint32_t u = next8(s, p);
        const auto& by = tab().by;
        auto it = u <= 0xFFFF ? std::lower_bound(by.begin(), by.end(), std::make_pair((char16_t)u, (std::uint16_t)0))
                              : by.end();
        if (it != by.end() && it->first == u) {
            o += (char)(it->second >> 8);
            o += (char)(it->second & 0xFF);
        } else {
            o += '?';
        }
    }
    return o;
}
