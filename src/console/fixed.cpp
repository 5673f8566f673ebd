#include "fixed.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "con.h"

// Digits of u, most significant first, at least w of them (zeros in front).
static char* digits(char* p, std::uint64_t u, int w) {
    char t[20];
    int c = 0;
    do {
        t[c++] = (char)('0' + u % 10);
        u /= 10;
    } while (u || c < w);
    while (c) *p++ = t[--c];
    return p;
}

// A float's value times 10^prec (prec <= 3) is exact in a double: 24 bits
// of mantissa times 5^prec (at most 7 bits) fit in 53. Rounding that exact
// value to an integer, ties to even, is what printf does to the digits it
// drops; the integer holds every printed digit. Anything else (a double
// that is no float, a huge value, NaN, another precision) goes through
// std::to_chars, which rounds alike.
char* fixed(char* p, double v, int prec) {
    static const double scale[] = {1, 10, 100, 1000};
    static const std::uint64_t div[] = {1, 10, 100, 1000};
    double a = std::fabs(v);
    if (prec >= 0 && prec <= 3 && a < 1e9 && (double)(float)v == v) {
        double x = a * scale[prec];
        std::uint64_t u = (std::uint64_t)x;  // x < 2^40: whole part, and
        double rest = x - (double)u;          // the rest, both exact
        if (rest > 0.5 || (rest == 0.5 && (u & 1))) u++;
        if (std::signbit(v)) *p++ = '-';
        p = digits(p, u / div[prec], 1);
        if (prec == 0) return p;
        *p++ = '.';
        return digits(p, u % div[prec], prec);
    }
    return std::to_chars(p, p + numlen, v, std::chars_format::fixed, prec).ptr;
}
