// SPDX-License-Identifier: GPL-3.0-or-later
// Prints many numbers as the listing formats them, one line a value: its
// bits, then the value in general and in fixed notation at precisions 0 to
// 6. Built natively and for WebAssembly (whose C++ library formats floating
// point another way), the two outputs must be the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dialogue/format.h"

static std::uint64_t seed = 0x9E3779B97F4A7C15u;

// xorshift64*: the same sequence on every machine.
static std::uint64_t next() {
    seed ^= seed >> 12;
    seed ^= seed << 25;
    seed ^= seed >> 27;
    return seed * 0x2545F4914F6CDD1Du;
}

static void line(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::printf("%016llx", (unsigned long long)bits);
    char b[numlen];
    for (int fixd = 0; fixd < 2; fixd++) {
        if (fixd) setfixed();
        else setgeneral();
        for (int prec = 0; prec <= 6; prec++) {
            char* e = fmtflt(b, v, prec);
            std::printf(" %.*s", (int)(e - b), b);
        }
    }
    std::printf("\n");
}

int main() {
    // Special and boundary values.
    const double fixed[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, 0.05, 0.15, 0.25, 0.35, 0.125, 0.0625,
                            999999.9375, 1e6, 1e6 + 0.5, 1e7, 123456789.0, 1e9, 4294967296.0,
                            3.4028234663852886e38, 1.1754943508222875e-38, 1e-45, NAN, -NAN};
    for (double v : fixed) line(v);
    // Ties at each precision: n / 2^k, where rounding to even decides.
    for (int k = 1; k <= 12; k++)
        for (int n = 1; n < 200; n += 2) line(std::ldexp((double)n, -k));
    // Floats of any bit pattern, finite.
    for (int c = 0; c < 3000;) {
        std::uint32_t u = (std::uint32_t)(next() >> 32);
        float f;
        std::memcpy(&f, &u, sizeof f);
        if (!std::isfinite(f)) continue;
        line(f);
        c++;
    }
    // Figures the size of the listing's: floats below a million.
    for (int c = 0; c < 3000; c++) line((float)((double)(next() >> 11) / 9007199254740992.0 * 1e6));
    // Doubles within a float's range, which take the general path.
    for (int c = 0; c < 2000;) {
        std::uint64_t u = next();
        double d;
        std::memcpy(&d, &u, sizeof d);
        if (!std::isfinite(d) || std::fabs(d) > 3e38) continue;
        line(d);
        c++;
    }
    return 0;
}
