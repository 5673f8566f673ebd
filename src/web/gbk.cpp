// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

// ===== the host's decoder =====
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// GBK bytes decoded by the host and encoded as UTF-8, kept until gbktake
// copies them out (cap bytes, its closing zero included); their length.
// Only the host's TextDecoder/TextEncoder and the heap are used, not the
// runtime's string helpers, which later emscriptens leave out of the module
// unless asked for.
EM_JS(int, gbkdecode, (const char* p, int n), {
  Module.kvText = new TextEncoder().encode(
      new TextDecoder('gbk').decode(HEAPU8.subarray(p, p + n)));
  return Module.kvText.length;
});
EM_JS(void, gbktake, (char* to, int cap), {
  const t = Module.kvText.subarray(0, Math.max(cap - 1, 0));
  HEAPU8.set(t, to);
  HEAPU8[to + t.length] = 0;
  delete Module.kvText;
});

// Fill uni[(lead - 0x81) * trails + trail - 0x40] with each pair's code
// point, 0 where the pair is no character. Each pair is followed by a line
// end, so that a pair decoded as the replacement character (and the ASCII
// trail byte that it gives back) stays in its place.
EM_JS(void, gbkfill, (char16_t* uni, int leads, int trails), {
  const b = new Uint8Array(leads * trails * 3);
  for (let l = 0, p = 0; l < leads; l++)
    for (let r = 0; r < trails; r++, p += 3) {
      b[p] = 0x81 + l;
      b[p + 1] = 0x40 + r;
      b[p + 2] = 10;
    }
  const s = new TextDecoder('gbk').decode(b).split('\n');
  for (let i = 0; i < leads * trails; i++) {
    const c = s[i].length === 1 ? s[i].charCodeAt(0) : 0;
    HEAPU16[(uni >> 1) + i] = c === 0xFFFD || c < 0x80 ? 0 : c;
  }
});

#else
// Natively, for the fuzzer, iconv's GBK stands in for the host's decoder:
// the same calls, with a byte that starts no character given as U+FFFD.
#include <iconv.h>

#include <cstring>
#include <string>

static std::string kept;  // the last text decoded

// GBK bytes as UTF-8, each byte iconv cannot take as U+FFFD.
static std::string decode(const char* p, size_t n) {
    static iconv_t cd = iconv_open("UTF-8", "GBK");
    std::string o;
    char buf[256];
    char* in = const_cast<char*>(p);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (n) {
        char* to = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &in, &n, &to, &room);
        o.append(buf, (size_t)(to - buf));
        if (r == (size_t)-1 && errno != E2BIG) {
            o += "\xef\xbf\xbd";
            in++;
            n--;
        }
    }
    return o;
}

static int gbkdecode(const char* p, int n) {
    kept = decode(p, (size_t)n);
    return (int)kept.size();
}

static void gbktake(char* to, int cap) {
    size_t c = std::min(kept.size(), (size_t)cap - 1);
    std::memcpy(to, kept.data(), c);
    to[c] = 0;
}

static void gbkfill(char16_t* uni, int leads, int trails) {
    for (int l = 0; l < leads; l++)
        for (int r = 0; r < trails; r++) {
            const char pair[2] = {(char)(0x81 + l), (char)(0x40 + r)};
            std::string u = decode(pair, 2);
            unsigned c = u.size() == 3 ? ((u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu))
                       : u.size() == 2 ? ((u[0] & 0x1Fu) << 6 | (u[1] & 0x3Fu)) : 0;
            uni[l * trails + r] = (char16_t)(c == 0xFFFD || c < 0x80 ? 0 : c);
        }
}
#endif

// ===== the table for encoding =====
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

table::table() {
    gbkfill(uni, leads, trails);
    for (int l = 0; l < leads; l++)
        for (int r = 0; r < trails; r++)
            if (r + 0x40 != 0x7F && uni[l * trails + r])
                by.push_back({uni[l * trails + r], (std::uint16_t)((l + 0x81) << 8 | (r + 0x40))});
    std::sort(by.begin(), by.end());
}

const table& tab() {
    static const table t;
    return t;
}
}  // namespace

// ===== conversion =====

std::string toutf8(std::string_view s) {
    std::string o((size_t)gbkdecode(s.data(), (int)s.size()), '\0');
    gbktake(o.data(), (int)o.size() + 1);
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
