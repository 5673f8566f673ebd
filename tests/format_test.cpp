// SPDX-License-Identifier: GPL-3.0-or-later
// The listing formats its numbers itself rather than through a stream; every
// figure it can print must come out as the stream would print it, with the
// same precision, in general notation before setfixed() and fixed after.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "model/evaluate.h"
#include "dialogue/format.h"

namespace {

std::ostringstream ref;  // reused: a new stream per figure would be slow

// What the stream prints for v; a float is printed as a float, as the
// listing's figures are.
template <class V>
std::string stream(V v, int prec, bool fixed) {
    ref.str("");
    ref.flags(fixed ? std::ios::fixed : std::ios::fmtflags());
    ref << std::setprecision(prec) << v;
    return ref.str();
}

std::string flt(double v, int prec) {
    char b[numlen];
    return std::string(b, fmtflt(b, v, prec));
}

std::string integer(long long v) {
    char b[numlen];
    return std::string(b, fmtint(b, v));
}

struct FormatTest : ::testing::Test {
    // General notation until setfixed(), as at the start of a listing.
    void SetUp() override {
        reset();
        setgeneral();
    }
};

// Settings that move the figures through their whole range: start-up
// values, no armour, armour that swallows nearly everything, the speed cap,
// tiny and huge inputs (the huge ones give damage beyond 10^9).
struct setting {
    int ad0;
    float apsd0, apsd1;
    int armor0, adepb, ademq, adesx;
} const settings[] = {
    {100, 0.8f, 0.625f, 100, 55, 50, 45},
    {1, 0.001f, 0.001f, 0, 1, 0, 0},
    {37, 1.2345f, 3.3f, 37, 400, 7, 99},
    {250, 5, 5, 100000000, 0, 100000000, 100000000},
    {100000000, 2.4999f, 0.01f, 1, 400, 100000000, 100000000},
    {9, 0.1f, 0.7f, 250, 13, 17, 19},
};

TEST_F(FormatTest, EveryFigureOfEveryBuildAsTheStreamPrintsIt) {
    for (const setting& st : settings) {
        reset();
        setgeneral();
        ad0 = st.ad0; apsd0 = st.apsd0; apsd1 = st.apsd1; armor0 = st.armor0;
        adepb = st.adepb; ademq = st.ademq; adesx = st.adesx;
        // The settings line: general notation, before the switch.
        ASSERT_EQ(flt(apsd0, 3), stream(apsd0, 3, false));
        ASSERT_EQ(flt(apsd1, 3), stream(apsd1, 3, false));
        ASSERT_EQ(integer(ad0), stream(ad0, 6, false));
        ASSERT_EQ(integer(armor0), stream(armor0, 6, false));
        setfixed();
        for (int x = 1; x <= 5; x++) {
            search(x);
            for (int s = 0; s < t; s++) {
                const weapon& w = comb[s];
                SCOPED_TRACE(std::string(w.name.sv()) + " size " + std::to_string(x) + " ad0 " + std::to_string(st.ad0));
                ASSERT_EQ(flt(w.adsp, 3), stream(w.adsp, 3, true));
                ASSERT_EQ(flt(w.da, 2), stream(w.da, 2, true));
                ASSERT_EQ(flt(damage0(w), 1), stream(damage0(w), 1, true));
                ASSERT_EQ(flt(damage1(w), 1), stream(damage1(w), 1, true));
                for (int v : {w.ad, w.crit, w.adbk1, w.adbk2, w.ade, w.ape, s + 1})
                    ASSERT_EQ(integer(v), stream(v, 6, true));
            }
        }
    }
}

// Values where rounding is decided by the last bit: exact ties (even and
// odd last digits), values just beside them, signs, zero, the smallest and
// largest floats, doubles that are no float, infinities.
TEST_F(FormatTest, EdgeValuesInBothNotations) {
    const double values[] = {
        0.125, 0.375, 2.5, 3.5, 1.0625, 1.1875, 0.0625, 1.25f, 0.05f, 0.15f,
        std::nextafter(0.125f, 1.0f), std::nextafter(0.125f, 0.0f),
        -0.125, -0.04f, -0.0, 0.0, 1e-45f, 1e-30f, 0.0005f, 999.9995f, 999999.94f,
        123456789.0f, 999999999.0f, 3.0e9f, 3.4e38f, 0.1, 2.675, 1e20,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    };
    for (bool fixed : {false, true}) {
        if (fixed) setfixed();
        for (double v : values)
            for (int prec = 0; prec <= 6; prec++)
                EXPECT_EQ(flt(v, prec), stream(v, prec, fixed)) << v << " precision " << prec;
    }
    // A NaN damage reaches only the fixed columns; whatever sign the
    // processor gave it, it reads the same.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {nan, -nan})
        for (int prec = 1; prec <= 3; prec++) EXPECT_EQ(flt(v, prec), "-nan");
    for (long long v : {0LL, -1LL, 7LL, -100000000LL, 2147483647LL, -2147483648LL})
        EXPECT_EQ(integer(v), stream(v, 6, false));
}

// A figure longer than numlen, which only a huge value with many decimals
// gives (the page's kv_fixed takes any double and up to 9 decimals), comes
// out as its first numlen - 1 bytes, as the page's build cuts it: never
// bytes the conversion left unwritten.
TEST_F(FormatTest, FigureTooLongIsCut) {
    setfixed();
    for (double v : {1e300, -1.5e200, 7.25e70, std::numeric_limits<double>::max()})
        for (int prec : {0, 3, 9}) {
            const std::string whole = stream(v, prec, true);
            ASSERT_GE(whole.size(), (size_t)numlen);
            EXPECT_EQ(flt(v, prec), whole.substr(0, numlen - 1)) << v << " precision " << prec;
        }
}

}  // namespace
