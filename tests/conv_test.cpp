// SPDX-License-Identifier: GPL-3.0-or-later
// The console's conversion of typed and printed text, and the choice of
// the console's encoding from the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "term/conv.h"

namespace {

// Convert the pieces one after another, then end the input.
std::string convert(const char* to, const char* from, const std::vector<std::string>& pieces) {
    conv c;
    EXPECT_TRUE(c.open(to, from));
    std::string out;
    for (const std::string& p : pieces) c.feed(p.data(), p.size(), out);
    c.end(out);
    return out;
}

struct Case {
    const char* what;
    std::string in;
    std::string want;
};

// Typed UTF-8 into GBK: a bad byte becomes '?' on its own and never takes
// a space, a digit or a line end with it.
TEST(Conv, TypedUtf8ToGbk) {
    const Case cases[] = {
        {"Chinese and digits", "\xe6\x97\xa0\xe5\xb0\xbd 0 0 2\n", "\xce\xde\xbe\xa1 0 0 2\n"},
        {"lone lead byte before a space", "\xe6 0 0 2\n", "? 0 0 2\n"},
        {"two of three bytes before the line end", "\xe9\xa5\n", "??\n"},
        {"two of three bytes before a digit", "\xe9\xa5" "0", "??0"},
        {"bad byte before a valid character", "\xff\xe6\x97\xa0", "?\xce\xde"},
        {"a character GBK lacks", "\xf0\x9f\x98\x80x", "?x"},
        {"incomplete at the very end", "a\xe6\x97", "a?"},
        {"a stray continuation byte", "\x80\t1", "?\t1"},
    };
    for (const Case& c : cases) EXPECT_EQ(convert("GBK", "UTF-8", {c.in}), c.want) << c.what;
}

// However the bytes are cut into reads, the result is the same.
TEST(Conv, PiecesMakeNoDifference) {
    const std::string in = "\xe6\x97\xa0\xe5\xb0\xbd \xe9\xa5 \xf0\x9f\x98\x80\xff" "7\n";
    const std::string whole = convert("GBK", "UTF-8", {in});
    for (size_t a = 0; a <= in.size(); a++)
        for (size_t b = a; b <= in.size(); b++)
            EXPECT_EQ(convert("GBK", "UTF-8", {in.substr(0, a), in.substr(a, b - a), in.substr(b)}), whole)
                << "cut at " << a << " and " << b;
}

// Printed GBK to the console's encoding: what it lacks becomes '?'.
TEST(Conv, PrintedGbk) {
    EXPECT_EQ(convert("UTF-8", "GBK", {"\xce", "\xde\xbe\xa1\n"}), "\xe6\x97\xa0\xe5\xb0\xbd\n");
    EXPECT_EQ(convert("ISO-8859-1", "GBK", {"\xce\xde" "a\n"}), "?a\n");
    EXPECT_EQ(convert("UTF-8", "GBK", {"a\xce"}), "a?");
}

// The encoding named by LC_ALL, LC_CTYPE or LANG, installed or not.
TEST(Locale, ConsoleEncoding) {
    struct Row {
        const char *all, *ctype, *lang;  // nullptr: unset
        const char* want;                // "": GBK bytes as they are
    };
    const Row rows[] = {
        {nullptr, nullptr, nullptr, "UTF-8"},
        {nullptr, nullptr, "C", "UTF-8"},
        {nullptr, nullptr, "POSIX", "UTF-8"},
        {nullptr, nullptr, "C.UTF-8", "UTF-8"},
        {nullptr, nullptr, "xx_YY.UTF-8", "UTF-8"},     // not installed, UTF-8 by its name
        {nullptr, nullptr, "xx_YY.utf8@euro", "UTF-8"},
        {nullptr, nullptr, "xx_YY", "UTF-8"},           // not installed, no encoding named
        {nullptr, nullptr, "xx_YY.NOSUCHCODE", "UTF-8"},
        {nullptr, nullptr, "xx_YY.GBK", ""},
        {nullptr, nullptr, "xx_YY.gb18030", ""},
        {nullptr, nullptr, "xx_YY.GB2312", ""},
        {nullptr, nullptr, "xx_YY.cp936", ""},
        {nullptr, nullptr, "xx_YY.ISO-8859-1", "ISO-8859-1"},
        {"", "", "xx_YY.GBK", ""},                       // empty ones are passed over
        {"C", nullptr, "xx_YY.GBK", "UTF-8"},            // LC_ALL first
        {nullptr, "xx_YY.GBK", "C.UTF-8", ""},           // then LC_CTYPE
    };
    for (const Row& r : rows) {
        const char* vars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
        const char* vals[] = {r.all, r.ctype, r.lang};
        for (int v = 0; v < 3; v++) {
            if (vals[v]) setenv(vars[v], vals[v], 1);
            else unsetenv(vars[v]);
        }
        EXPECT_EQ(localecodeset(), r.want)
            << (r.all ? r.all : "-") << " " << (r.ctype ? r.ctype : "-") << " " << (r.lang ? r.lang : "-");
    }
    for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(v);
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
