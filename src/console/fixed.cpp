#include "fixed.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "con.h"

// A float's value times 10^prec (prec <= 3) is exact in a double: 24 bits
// of mantissa times 5^prec (at most 7 bits) fit in 53. Rounding that exact
// value to an integer, ties to even, is what printf does to the digits it
// drops; the integer holds every printed digit. Anything else (a double
// that is no float, a value of a million or more, NaN, another precision)
// goes through std::to_chars, which rounds alike.
char* fixed(char* p, double v, int prec) {
    static const double scale[] = {1, 10, 100, 1000};
    double a = std::fabs(v);
    if (prec < 0 || prec > 3 || !(a < 1e6) || (double)(float)v != v)
        return std::to_chars(p, p + numlen, v, std::chars_format::fixed, prec).ptr;

    double x = a * scale[prec];
    std::uint32_t u = (std::uint32_t)x;  // x < 10^9: the whole part, and
    double rest = x - u;                 // what is left, both exact
    if (rest > 0.5 || (rest == 0.5 && (u & 1))) u++;

    // Written backwards from the end of t, then copied as one block of
    // fixed size (at most 12 bytes are used, numlen are there at p).
    char t[32];
    char* const e = t + 16;
    char* q = e;
    for (int d = 0; d < prec; d++) {
        *--q = (char)('0' + u % 10);
        u /= 10;
    }
    if (prec) *--q = '.';
    do {
        *--q = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    if (std::signbit(v)) *--q = '-';
    std::memcpy(p, q, 16);
    return p + (e - q);
}
