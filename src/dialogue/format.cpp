// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue/format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

static bool usefixed;  // floating point in fixed notation from now on

// v with prec digits (decimals in fixed notation, significant ones in
// general) at p by printf; returns the end. A figure longer than numlen
// (a huge one with many decimals, which no listing holds) is cut to its
// first numlen - 1 bytes.
static char* printed(char* p, double v, std::chars_format f, int prec) {
    int len = std::snprintf(p, numlen, f == std::chars_format::fixed ? "%.*f" : "%.*g", prec, v);
    return p + (len < numlen ? len : numlen - 1);
}

// The same by std::to_chars, where there is one for floating point, and
// cut the same way. Emscripten's C++ library (3.1.6) has none; its printf
// rounds the exact binary value as to_chars does, in the only locale there
// is, so the digits are the same.
#ifdef __EMSCRIPTEN__
static char* tochars(char* p, double v, std::chars_format f, int prec) { return printed(p, v, f, prec); }
#else
static char* tochars(char* p, double v, std::chars_format f, int prec) {
    const std::to_chars_result r = std::to_chars(p, p + numlen, v, f, prec);
    return r.ec == std::errc() ? r.ptr : printed(p, v, f, prec);
}
#endif

// ===== fixed notation =====
// Fixed-notation figures of the listing, which are floats, without the cost
// of the general conversion.

// The figures handled here are written backwards from the end of a small
// buffer and copied out as one block of its full size: every one of them
// takes at most 11 bytes, and numlen are there at p.
namespace {
constexpr int blk = 16;

constexpr char pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of u, ending at q; returns their start.
char* back(char* q, std::uint32_t u) {
    while (u >= 100) {
        q -= 2;
        std::memcpy(q, pairs + 2 * (u % 100), 2);
        u /= 100;
    }
    if (u >= 10) {
        q -= 2;
        std::memcpy(q, pairs + 2 * u, 2);
    } else {
        *--q = (char)('0' + u);
    }
    return q;
}

// A float's value times 10^prec (prec <= 3) is exact in a double: 24 bits
// of mantissa times 5^prec (at most 7 bits) fit in 53. Rounding that exact
// value to an integer, ties to even, is what printf does to the digits it
// drops; the integer holds every printed digit. Anything else (a double
// that is no float, a value of a million or more, infinity, another
// precision) goes through tochars, which rounds alike. v is not a NaN.
char* fixed(char* p, double v, int prec) {
    static const double scale[] = {1, 10, 100, 1000};
    double a = std::fabs(v);
    if (prec < 0 || prec > 3 || !(a < 1e6) || (double)(float)v != v)
        return tochars(p, v, std::chars_format::fixed, prec);

    double x = a * scale[prec];
    std::uint32_t u = (std::uint32_t)x;  // x < 10^9: the whole part, and
    double rest = x - u;                 // what is left, both exact
    if (rest > 0.5 || (rest == 0.5 && (u & 1))) u++;

    char t[2 * blk];
    char* const e = t + blk;
    char* q = e;
    switch (prec) {  // the decimals: exactly prec digits
    case 3:
        *--q = (char)('0' + u % 10);
        u /= 10;
        [[fallthrough]];
    case 2:
        q -= 2;
        std::memcpy(q, pairs + 2 * (u % 100), 2);
        u /= 100;
        break;
    case 1:
        *--q = (char)('0' + u % 10);
        u /= 10;
        break;
    }
    if (prec) *--q = '.';
    q = back(q, u);
    if (std::signbit(v)) *--q = '-';
    std::memcpy(p, q, blk);
    return p + (e - q);
}
}  // namespace

// ===== the listing's numbers =====

char* fmtint(char* p, long long v) { return std::to_chars(p, p + numlen, v).ptr; }

char* fmtflt(char* p, double v, int prec) {
    // A NaN (only absurd kept settings make one) is printed as x86 and
    // glibc print the NaN they make, whatever sign or spelling another
    // processor or library would give it.
    if (v != v) {
        std::memcpy(p, "-nan", 4);
        return p + 4;
    }
    if (usefixed) return fixed(p, v, prec);
    return tochars(p, v, std::chars_format::general, prec);
}

void setfixed() { usefixed = true; }

void setgeneral() { usefixed = false; }
