// SPDX-License-Identifier: GPL-3.0-or-later
// The item file's reader: a table of files, each with the table it gives
// or the refusal it gets; rules, items added and removed, each with one
// build's figures; the writer's text read back; the program run with
// --items on random tables, against the same dialogue with those values
// patched into the compiled-in table; and random tables of up to 32 items
// with random rules and removals, against an evaluation of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "model/evaluate.h"
#include "model/model.h"
#include "term/conv.h"
#include "term/enc.h"

namespace {

// ===== encodings =====

std::string convert(const char* to, const char* from, const std::string& s) {
    conv c;
    if (!c.open(to, from)) return "?";
    std::string o;
    c.feed(s.data(), s.size(), o);
    c.end(o);
    return o;
}
std::string gbk(const std::string& utf8) { return convert("GBK", "UTF-8", utf8); }
std::string utf8(const std::string& g) { return convert("UTF-8", "GBK", g); }

// The console's conversion of a UTF-8 file's names.
bool sysgbk(std::string_view u, std::string& g) { return sysrecode("UTF-8", false, std::string(u), g); }

itemsread read(const std::string& bytes) { return readitems(bytes, sysgbk); }

// Whether two tables hold the same items, values (adsp to the bit) and
// rules, and remove the same.
bool same(const itemtable& a, const itemtable& b) {
    if (a.n != b.n || !std::equal(a.gone, a.gone + nstock, b.gone)) return false;
    for (int it = 0; it < a.n; it++) {
        if (it < nstock && a.gone[it]) continue;
        const weapon &x = a.w[it], &y = b.w[it];
        if (!(x.name == y.name.sv()) || x.ad != y.ad || x.crit != y.crit || x.adbk1 != y.adbk1) return false;
        if (std::memcmp(&x.adsp, &y.adsp, sizeof(float)) != 0) return false;
        for (const itemkey& f : itemkeys)
            if (a.r[it].*f.v != b.r[it].*f.v) return false;
        if (a.r[it].ask != b.r[it].ask) return false;
    }
    return true;
}

// ===== files taken =====

// A file (UTF-8 text as written here; to = "GBK" converts it first) and
// the one item it changes, with that item's values after it; item -1: no
// change; an item past the compiled-in ones: one added.
struct taken {
    const char* what;
    std::string text;
    bool asgbk;
    int item;
    int ad;
    float adsp;
    int crit, adbk1;
};

// Three lines that are fine.
std::string good0() { return "# 改\n无尽 80 0 25 0\n\n"; }

const taken takens[] = {
    {"empty file", "", false, -1, 0, 0, 0, 0},
    {"comments and blank lines only", "# 装备 ad adsp crit adbk1\n\n   \t\n# 无尽 1 2 3 4\n", false, -1, 0, 0, 0, 0},
    {"one item, UTF-8", "无尽 100 0 25 0\n", false, 0, 100, 0, 25, 0},
    {"one item, GBK", "无尽 100 0 25 0\n", true, 0, 100, 0, 25, 0},
    {"byte-order mark", "\xef\xbb\xbf无尽 100 0 25 0\n", false, 0, 100, 0, 25, 0},
    {"CRLF, no end of line at the end", "# c\r\n\r\n鞋子 1 2 3 4\r\n", false, 19, 1, 2, 3, 4},
    {"tabs, spaces and a comment after the values", "\t 鞋子\t1  2\t\t3 4 # 改了\n", false, 19, 1, 2, 3, 4},
    {"no line end at the end", "鞋子 1 2 3 4", true, 19, 1, 2, 3, 4},
    {"adsp the nearest float", "幻影 0 12.3 25 0\n", false, 15, 0, 12.3f, 25, 0},
    {"adsp with an exponent", "幻影 0 1.5e1 25 0\n", false, 15, 0, 15.0f, 25, 0},
    {"signs, -0 read as 0", "幻影 +7 -0 +0 -0\n", false, 15, 7, 0.0f, 0, 0},
    {"each end of each range", "幕刃 100000 10000 100 10000\n", false, 8, 100000, 10000, 100, 10000},
    {"each low end", "幕刃 0 0 0 0\n", true, 8, 0, 0, 0, 0},
    // Names no compiled-in item has add an item.
    {"a new name", good0() + "无限 1 2 3 4\n", false, 20, 1, 2, 3, 4},
    {"a new name, GBK", good0() + "无限 1 2 3 4\n", true, 20, 1, 2, 3, 4},
    {"one character of a name", good0() + "无 1 2 3 4\n", false, 20, 1, 2, 3, 4},
    {"a name twice over: four characters", good0() + "无尽无尽 1 2 3 4\n", false, 20, 1, 2, 3, 4},
    {"a character GBK added to GB2312", "丂 1 2 3 4\n", false, 20, 1, 2, 3, 4},
};

void PrintTo(const taken& c, std::ostream* os) { *os << c.what; }

class Taken : public testing::TestWithParam<taken> {};

TEST_P(Taken, GivesTheTable) {
    const taken& c = GetParam();
    const itemsread r = read(c.asgbk ? gbk(c.text) : c.text);
    ASSERT_TRUE(r.ok()) << r.line << ": " << r.why;
    itemtable want = stocktable();
    if (c.item >= nstock) {
        want.n = c.item + 1;
        want.w[c.item] = weapon{};
        std::string name = c.text.substr(c.text.rfind('\n', c.text.size() - 2) + 1);
        name = gbk(name.substr(0, name.find(' ')));
        want.w[c.item].name.set(name.data(), name.size());
        want.r[c.item] = rule{};
    }
    if (c.item >= 0) {
        weapon& w = want.w[c.item];
        w.ad = c.ad;
        w.adsp = c.adsp;
        w.crit = c.crit;
        w.adbk1 = c.adbk1;
    }
    EXPECT_TRUE(same(r.table, want));
    if (c.item >= 0) {
        EXPECT_FALSE(std::signbit(r.table.w[c.item].adsp));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Taken, testing::ValuesIn(takens));

// ===== files refused =====

struct refused {
    const char* what;
    std::string text;  // UTF-8 as written here, unless asgbk
    bool asgbk;
    int line;          // 0: the file as a whole
    const char* why;
};

const std::string good = good0();
const char* const noname = "not an item name: an item is named by 1 to 4 Chinese characters";
// Twelve items added: 32 in all.
std::string twelve() {
    std::string s;
    for (int q = 0; q < 12; q++) s += std::string("甲乙丙丁戊己庚辛壬癸子丑").substr(3 * q, 3) + "新 1 2 3 4\n";
    return s;
}

const refused refuseds[] = {
    {"a name cut by a value", good + "破败1 2 3 4 5\n", false, 4, noname},
    {"a long word as a name", good + std::string(200, 'x') + " 1 2 3 4\n", false, 4, noname},
    {"five characters", good + "无尽无尽无 1 2 3 4\n", false, 4, noname},
    {"five characters, GBK", good + "无尽无尽无 1 2 3 4\n", true, 4, noname},
    {"a letter in a name", good + "无a 1 2 3 4\n", false, 4, noname},
    {"a digit in a name", good + "7 1 2 3 4\n", false, 4, noname},
    {"a point as a name", good + ". 1 2 3 4\n", false, 4, noname},
    {"a slash as a name", good + "/ 1 2 3 4\n", false, 4, noname},
    {"full-width punctuation in a name", good + "无。 1 2 3 4\n", false, 4, noname},
    {"a full-width letter", good + "Ａ 1 2 3 4\n", false, 4, noname},
    {"a character GBK lacks", good + "\xf0\x9f\x98\x80 1 2 3 4\n", false, 4, noname},
    {"a new name given twice", good + "新品 1 2 3 4\n新品 1 2 3 4\n", false, 5, "item given twice (first on line 4)"},
    {"removed twice", good + "黑切 -\n黑切 -\n", false, 5, "item given twice (first on line 4)"},
    {"changed, then removed", good + "黑切 40 0 0 0\n黑切 -\n", false, 5, "item given twice (first on line 4)"},
    {"removing an item that isn't there", good + "新品 -\n", false, 4, "no such item to remove"},
    {"a removed item with values", good + "黑切 - 1\n", false, 4, "too many values: a removed item (-) has none"},
    {"a 33rd item", good + twelve() + "多余 1 2 3 4\n", false, 16, "more than 32 items"},
    // 19 kept and 15 added: the 14th added (line 17) is the 33rd item.
    {"a 34th item, one removed after", good + twelve() + "多余 1 2 3 4\n再多 1 2 3 4\n再再多 1 2 3 4\n鞋子 -\n",
     false, 17, "more than 32 items"},
    {"unknown key", good + "黑切 40 0 0 0 穿甲=5\n", false, 4, "unknown key"},
    {"unknown key, GBK", good + "黑切 40 0 0 0 穿甲=5\n", true, 4, "unknown key"},
    {"a key cut short", good + "黑切 40 0 0 0 穿=5\n", false, 4, "unknown key"},
    {"no key", good + "黑切 40 0 0 0 =5\n", false, 4, "unknown key"},
    {"a key given twice", good + "黑切 40 0 0 0 叠穿=5 叠穿=6\n", false, 4, "stacking penetration given twice"},
    {"a key without a value", good + "黑切 40 0 0 0 叠穿=\n", false, 4, "stacking penetration is not an integer"},
    {"a key with a decimal value", good + "黑切 40 0 0 0 价格=1.5\n", false, 4, "price is not an integer"},
    {"a key before the values", good + "黑切 穿透=5 40 0 0 0\n", false, 4, "ad is not an integer"},
    {"a key in place of a value", good + "黑切 40 0 0 穿透=5\n", false, 4, "adbk1 is not an integer"},
    {"穿透 above", good + "黑切 40 0 0 0 穿透=101\n", false, 4, "penetration out of range (0 to 100)"},
    {"叠穿 below", good + "黑切 40 0 0 0 叠穿=-1\n", false, 4, "stacking penetration out of range (0 to 100)"},
    {"特效 above", good + "黑切 40 0 0 0 特效=10001\n", false, 4, "on-hit damage out of range (0 to 10000)"},
    {"真伤 above", good + "新品 40 0 0 0 真伤=10001\n", false, 4, "true damage out of range (0 to 10000)"},
    {"暴伤 below, its own line", "无尽 80 0 25 0 暴伤=199\n", false, 1, "critical damage out of range (200 to 1000)"},
    {"暴伤 above", good + "新品 1 2 3 4 暴伤=1001\n", false, 4, "critical damage out of range (200 to 1000)"},
    {"价格 above", good + "新品 1 2 3 4 价格=100001\n", false, 4, "price out of range (0 to 100000)"},
    {"价格 past int", good + "新品 1 2 3 4 价格=99999999999\n", false, 4, "price out of range (0 to 100000)"},
    {"特效 on 破败", good + "破败 40 25 0 0 特效=0\n", false, 4, "on-hit damage of this item is the answer to its question"},
    {"特效 on 魔切", good + "魔切 75 0 0 0 特效=10\n", false, 4, "on-hit damage of this item is the answer to its question"},
    {"特效 on 三项, GBK", good + "三项 25 40 0 0 真伤=3 特效=10\n", true, 4,
     "on-hit damage of this item is the answer to its question"},
    {"given twice", good + "无尽 80 0 25 0\n", false, 4, "item given twice (first on line 2)"},
    {"new name, too few", good + "新品 1 2 3\n", false, 4, "too few values: 3 where an item has 4"},
    {"too few", good + "破败 40 25 0\n", false, 4, "too few values: 3 where an item has 4"},
    {"name alone", good + "破败\n", false, 4, "too few values: 0 where an item has 4"},
    {"too many", good + "破败 40 25 0 0 0\n", false, 4, "too many values: 5 where an item has 4"},
    {"a comment glued to a value is still a comment", good + "破败 40 25 0#0\n", false, 4,
     "too few values: 3 where an item has 4"},
    {"ad no number", good + "破败 x 25 0 0\n", false, 4, "ad is not an integer"},
    {"ad with a decimal part", good + "破败 40.5 25 0 0\n", false, 4, "ad is not an integer"},
    {"adsp no number", good + "破败 40 2,5 0 0\n", false, 4, "adsp is not a number"},
    {"adsp a bare point", good + "破败 40 . 0 0\n", false, 4, "adsp is not a number"},
    {"crit full-width digits", good + "破败 40 25 ０ 0\n", false, 4, "crit is not an integer"},
    {"adbk1 no number", good + "破败 40 25 0 -\n", false, 4, "adbk1 is not an integer"},
    {"ad below", good + "破败 -1 25 0 0\n", false, 4, "ad out of range (0 to 100000)"},
    {"ad above", good + "破败 100001 25 0 0\n", false, 4, "ad out of range (0 to 100000)"},
    {"ad past int", good + "破败 99999999999999 25 0 0\n", false, 4, "ad out of range (0 to 100000)"},
    {"adsp below", good + "破败 40 -0.001 0 0\n", false, 4, "adsp out of range (0 to 10000)"},
    {"adsp above", good + "破败 40 10000.001 0 0\n", false, 4, "adsp out of range (0 to 10000)"},
    {"adsp past float", good + "破败 40 1e39 0 0\n", false, 4, "adsp out of range (0 to 10000)"},
    {"crit above", good + "破败 40 25 101 0\n", false, 4, "crit out of range (0 to 100)"},
    {"adbk1 above", good + "破败 40 25 0 10001\n", false, 4, "adbk1 out of range (0 to 10000)"},
    {"neither encoding", good + "破败 40 25 0 0 # \xff\n", false, 4, "bytes neither UTF-8 nor GBK"},
    {"a UTF-8 character cut by a line end", good + "# \xe6\x97\n", false, 4, "bytes neither UTF-8 nor GBK"},
    {"a GBK lead byte at the end", gbk(good) + "# \xb0", false, 4, "bytes neither UTF-8 nor GBK"},
    // A file that is neither is read in the encoding that goes further,
    // so the lines before its first bad one are read too. Here line 1 is
    // no GBK (an odd number of bytes above 0x7F) but is UTF-8.
    {"UTF-8 read up to its bad line", "# 一\n鞋子 1 2 3 4\n# \xff\n", false, 3, "bytes neither UTF-8 nor GBK"},
    {"an earlier bad line first", "# 一\n鞋1 1 2 3 4\n# \xff\n", false, 2, noname},
    // Line 1 is both (无尽 in UTF-8 is GBK's bytes too), line 2 neither:
    // where the two go as far, UTF-8.
    {"UTF-8 on a tie", "无尽 80 0 25 0\n# \xff\n", false, 2, "bytes neither UTF-8 nor GBK"},
    // Line 1 is GBK but no UTF-8, line 3 neither.
    {"GBK read up to its bad line", gbk("# 无尽\n鞋子 1 2 3 4\n") + "# \x80\n", false, 3, "bytes neither UTF-8 nor GBK"},
    {"after a byte-order mark, UTF-8 only", "\xef\xbb\xbf" + gbk("鞋子 1 2 3 4\n"), false, 1,
     "bytes neither UTF-8 nor GBK"},
    {"line too long", good + "# " + std::string(1023, 'x') + "\n", false, 4, "line longer than 1024 bytes"},
    {"binary: a NUL", good + std::string("\0\n", 2), false, 0, "a binary file, not a table of items"},
    {"binary: an escape", good + "\x1b[0m\n", false, 0, "a binary file, not a table of items"},
    {"binary: a DEL", "\x7f", false, 0, "a binary file, not a table of items"},
    {"too large", std::string(65537, '\n'), false, 0, "larger than 65536 bytes"},
};

void PrintTo(const refused& c, std::ostream* os) { *os << c.what; }

class Refused : public testing::TestWithParam<refused> {};

TEST_P(Refused, NamesTheLine) {
    const refused& c = GetParam();
    const itemsread r = read(c.asgbk ? gbk(c.text) : c.text);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.why, c.why);
}

INSTANTIATE_TEST_SUITE_P(Files, Refused, testing::ValuesIn(refuseds));

// A line of exactly the longest length is taken, CR aside.
TEST(ItemFile, LongestLineTaken) {
    std::string a = "鞋子 1 2 3 4 #", b = "幻影 1 2 3 4 #";
    a += std::string(linecap - a.size(), 'x');
    b += std::string(linecap - b.size(), 'x');
    ASSERT_EQ(a.size(), linecap);
    EXPECT_TRUE(read(a + "\r\n" + b + "\r\n").ok());
    EXPECT_TRUE(read(std::string(itemcap, '\n')).ok());
}

// ===== the writer =====

// A random table: compiled-in items removed (one in drop), some added
// (1 to 4 characters of GB2312's first level, rows 0xB0-0xD6, none twice)
// up to most items (all of them where full), and every item's values and
// rules drawn: wide draws over the whole ranges, else narrow ones that
// tie builds as today's table does.
itemtable randomtable(std::mt19937& rng, int most, bool wide, int drop = 5, bool full = false) {
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    itemtable t = stocktable();
    for (int it = 0; it < nstock; it++) t.gone[it] = drop <= 1 || rng() % drop == 0;
    const int add = full ? most - t.count() : draw(0, most - t.count());
    while (t.n < nstock + add) {
        std::string name;
        for (int c = draw(1, 4); c > 0; c--) name += {(char)draw(0xB0, 0xD6), (char)draw(0xA1, 0xFE)};
        bool twice = false;
        for (int it = 0; it < t.n; it++) twice = twice || t.w[it].name == name;
        if (twice) continue;
        t.w[t.n] = weapon{};
        t.w[t.n].name.set(name.data(), name.size());
        t.r[t.n++] = rule{};
    }
    for (int it = 0; it < t.n; it++) {
        weapon& w = t.w[it];
        if (wide) {
            for (const itemfield& f : fields) {
                if (f.single) {
                    float v = std::uniform_real_distribution<float>(0, (float)f.hi)(rng);
                    if (rng() % 5 == 0) v = std::ldexp(v, -100);  // tiny values as well
                    w.*f.f = v;
                } else {
                    w.*f.i = draw(f.lo, f.hi);
                }
            }
        } else if (it >= nstock || rng() % 3) {
            w.ad = draw(0, 12) * 10;
            w.adsp = rng() % 2 ? (float)draw(0, 6) * 10 : std::uniform_real_distribution<float>(0, 60)(rng);
            w.crit = draw(0, 3) * 10 + draw(0, 1) * 5;
            w.adbk1 = rng() % 3 ? 0 : draw(0, 25);
        }
        rule& r = t.r[it];
        for (const itemkey& f : itemkeys) {
            if (f.v == &rule::hit && r.ask) continue;
            if (rng() % 3) continue;
            const rule none;
            if (wide) r.*f.v = rng() % 4 ? draw(f.lo, f.hi) : none.*f.v;
            else if (f.v == &rule::critd) r.critd = rng() % 3 ? 200 : 200 + 25 * draw(0, 12);
            else if (f.v == &rule::hit || f.v == &rule::tru) r.*f.v = draw(0, 6) * 5;
            else r.*f.v = rng() % 3 ? none.*f.v : draw(f.lo, f.hi);
        }
    }
    return t;
}

// Random tables, values and rules in their ranges, adsp any float of the
// range, items added and removed: the text written reads back as the same
// table, in both encodings.
TEST(ItemFile, ListingReadsBack) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; round++) {
        const itemtable t = randomtable(rng, maxitems, true);
        const std::string text = listitems(t);
        itemsread r = read(text);
        ASSERT_TRUE(r.ok()) << r.line << ": " << r.why;
        EXPECT_TRUE(same(r.table, t));
        r = read(utf8(text));
        ASSERT_TRUE(r.ok()) << r.line << ": " << r.why;
        EXPECT_TRUE(same(r.table, t));
    }
    EXPECT_EQ(valtext(fields[1], weapon{"", 0, 12.5f}), "12.5");
    EXPECT_EQ(valtext(fields[1], weapon{"", 0, 0.1f}), "0.1");
    EXPECT_EQ(valtext(fields[1], weapon{"", 0, 60.0f}), "60");
}

// ===== the program on random tables =====
// The program reads the file and ranks with it; the dialogue in process,
// with the same values patched straight into the table, is the program as
// if compiled with them. Every size, every build listed, a page and a
// filter too, in both encodings of the file.

// The number as a file may write it: several spellings of the same value.
std::string spell(std::mt19937& rng, const itemfield& f, const weapon& w) {
    char b[80];
    int how = (int)(rng() % 3);
    if (!f.single) {
        int v = w.*f.i;
        std::snprintf(b, sizeof b, how == 0 ? "%d" : how == 1 ? "+%d" : "%03d", v);
        return b;
    }
    double v = w.*f.f;
    // %.9g and %.8e always give back the float; %.12f does for values
    // whose float neighbours lie 1e-11 apart or more.
    if (how == 2 && v < 0.001) how = 0;
    std::snprintf(b, sizeof b, how == 0 ? "%.9g" : how == 1 ? "%.8e" : "%.12f", v);
    return b;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(ItemFile, RanksAsCompiledIn) {
    const std::string dir = testing::TempDir();
    for (unsigned seed = 1; seed <= 4; seed++) {
        std::mt19937 rng(seed);
        weapon t[nstock];
        for (int it = 0; it < nstock; it++) {
            t[it] = wp0[it];
            t[it].ad = (int)(rng() % 121);
            t[it].adsp = std::uniform_real_distribution<float>(0, 60)(rng);
            t[it].crit = (int)(rng() % 4) * 10 + (int)(rng() % 2) * 5;
            t[it].adbk1 = rng() % 3 ? 0 : (int)(rng() % 25);
            if (rng() % 4 == 0) t[it].adsp = (float)(rng() % 6) * 10;  // ties, as today's table has
        }
        // The file: the items in a random order, some left out when they
        // keep their values, with comments.
        std::vector<int> order;
        for (int it = 0; it < nstock; it++) order.push_back(it);
        std::shuffle(order.begin(), order.end(), rng);
        std::string file = "# random table " + std::to_string(seed) + "\n";
        for (int it : order) {
            if (rng() % 8 == 0) {
                t[it] = wp0[it];
                continue;
            }
            file += t[it].name.sv();
            for (const itemfield& f : fields) file += (rng() % 2 ? " " : "\t") + spell(rng, f, t[it]);
            file += rng() % 3 ? "\n" : " # \xb8\xc4\n";  // 改
        }
        if (seed % 2 == 0) file = utf8(file);
        const std::string items = dir + "kv-items-" + std::to_string(seed) + ".txt";
        std::ofstream(items, std::ios::binary) << file;

        // The questions: for every size, random settings, a page and all
        // the builds listed; then the same settings, and a filter.
        std::string in;
        for (int size = 1; size <= 5; size++) {
            in += std::to_string(60 + rng() % 200) + " 0." + std::to_string(5 + rng() % 5) + " 0.6" +
                  std::to_string(rng() % 10) + " " + std::to_string(rng() % 250) + " ";
            in += std::to_string(1 + rng() % 100) + " " + std::to_string(rng() % 100) + " " +
                  std::to_string(rng() % 100) + " " + std::to_string(size) + "\n";
            in += ". /\n0 0 " + std::to_string(size) + " " + std::string(wp0[rng() % nstock].name.sv()) + " /\n";
        }
        const std::string input = dir + "kv-items-" + std::to_string(seed) + ".in";
        std::ofstream(input, std::ios::binary) << in;

        for (int it = 0; it < nstock; it++) wp[it] = t[it];
        std::istringstream is(in);
        std::ostringstream os;
        run(is, os);
        for (int it = 0; it < nstock; it++) wp[it] = wp0[it];

        const std::string out = dir + "kv-items-" + std::to_string(seed) + ".out";
        const std::string cmd = "'" KV_PROGRAM "' --items '" + items + "' < '" + input + "' > '" + out + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const std::string got = slurp(out);
        EXPECT_GT(got.size(), 1000000u);  // every five-item build is in it
        EXPECT_TRUE(got == os.str()) << "seed " << seed << ": the program's output differs";
        std::remove(items.c_str());
        std::remove(input.c_str());
        std::remove(out.c_str());
    }
}


// ===== random tables against the steps =====
// Tables of up to 32 items with random rules, items added and removed: the
// program's whole listing for each size, row by row, against each build
// worked out here by the steps that define it, one after another as they
// are written, ranked by the standard library's sort (on whose order of
// ties the ranking was settled: libstdc++ only).

#if defined(__GLIBCXX__)
// One build as the listing prints it.
struct ref {
    std::string name;
    int ad, crit, adbk1, adbk2, ade, ape;
    float adsp, da, hit, crithit;
};

// The settings of a pass.
struct settings {
    int ad0;
    float aps, gain;
    int armor, pb, mq, sx;
};

// The items of a table that take part, in slot order.
std::vector<int> inplay(const itemtable& t) {
    std::vector<int> v;
    for (int it = 0; it < t.n; it++)
        if (it >= nstock || !t.gone[it]) v.push_back(it);
    return v;
}

// The build of items b of table t, step by step.
ref evaluate(const itemtable& t, const std::vector<int>& b, const settings& s) {
    ref r{};
    r.ad = s.ad0;
    float sp = 0;
    for (int it : b) {
        r.name += t.w[it].name.sv();
        r.ad += t.w[it].ad;
        sp += t.w[it].adsp;  // in single, item by item
        r.crit += t.w[it].crit;
        r.adbk1 += t.w[it].adbk1;
    }
    // 1. the largest 穿透, then each 叠穿 in slot order.
    for (int it : b) r.adbk2 = std::max(r.adbk2, t.r[it].pen);
    for (int it : b)
        if (t.r[it].stack) r.adbk2 = (int)((double)(r.adbk2 + t.r[it].stack) - (double)(r.adbk2 * t.r[it].stack) * 0.01);
    // 2. on-hit damage: 特效 and the answers; 真伤.
    for (int it : b) {
        const int ask = t.r[it].ask;
        r.ade += ask == 1 ? s.pb : ask == 2 ? s.mq : ask == 3 ? s.sx : t.r[it].hit;
        r.ape += t.r[it].tru;
    }
    // 3. the largest 暴伤 and the critical chance.
    int d = 200;
    for (int it : b) d = std::max(d, t.r[it].critd);
    float c = (float)r.crit;
    if (c > 100) c = 100;
    if (d != 200) c = c * (float)((double)(d - 100) / 100);
    // attacks per second
    float v = (float)((double)(s.gain * sp) / 100 + (double)s.aps);
    r.adsp = v > 2.5f ? 2.5f : v;
    // the armour's share
    const float e = (float)((1 - r.adbk2 / 100.0) * s.armor - r.adbk1);
    const float ar = e < 0 ? 1.0f : 100.0f / (100.0f + e);
    // average damage per second
    const double factor = (double)(c / 100.0f) + 1;
    const double hit = ((double)r.ad * factor) * (double)ar;
    const double on = (double)((float)r.ade * ar);
    r.da = (float)((double)r.adsp * ((hit + on) + (double)r.ape));
    // 4. one normal and one critical hit
    r.hit = (float)(((double)r.ad * (double)ar + (double)((float)r.ade * ar)) + (double)r.ape);
    const double ch = d != 200 ? ((double)r.ad * ((double)d / 100)) * (double)ar : (double)(r.ad + r.ad) * (double)ar;
    r.crithit = (float)((ch + (double)((float)r.ade * ar)) + (double)r.ape);
    return r;
}

// Every build of x items in play, in lexicographic order of their slots.
void combos(const std::vector<int>& play, int x, size_t from, std::vector<int>& b, std::vector<std::vector<int>>& out) {
    if ((int)b.size() == x) {
        out.push_back(b);
        return;
    }
    for (size_t q = from; q < play.size(); q++) {
        b.push_back(play[q]);
        combos(play, x, q + 1, b, out);
        b.pop_back();
    }
}

// The listing's line of build r at position pos.
std::string line(const ref& r, int pos) {
    char b[400];
    std::snprintf(b, sizeof b, "\t%d\t%.3f\t %d\t %d\t %d\t%.2f\t %.1f\t%.1f\t %d\t %d\tNO\xa3\xba%d", r.ad, (double)r.adsp,
                  r.crit, r.adbk1, r.adbk2, (double)r.da, (double)r.hit, (double)r.crithit, r.ade, r.ape, pos);
    return r.name + b;
}

TEST(ItemFile, RanksAsTheStepsDefine) {
    const std::string dir = testing::TempDir();
    for (unsigned seed = 1; seed <= 7; seed++) {
        std::mt19937 rng(100 + seed);
        // Tables of 20 to 32 items; seed 5: every compiled-in item removed
        // and three added, so that the larger sizes have no build; seeds
        // 6 and 7: 32 items, with one in five or half of today's removed.
        const int most = seed == 5 ? 3 : seed >= 6 ? maxitems : 20 + (int)(rng() % 13);
        const itemtable tb = randomtable(rng, most, false, seed == 5 ? 1 : seed == 7 ? 2 : 5, seed >= 5);
        std::string file = listitems(tb);
        if (seed % 2) file = utf8(file);
        const std::string items = dir + "kv-rules-" + std::to_string(seed) + ".txt";
        std::ofstream(items, std::ios::binary) << file;
        const std::vector<int> play = inplay(tb);
        for (int x = 1; x <= 5; x++) {
            if (seed == 6 && x < 5) continue;  // the fullest table: its five-item pass alone
            settings s{60 + (int)(rng() % 200), 0.5f + (float)(rng() % 5) / 10, 0.6f, (int)(rng() % 250),
                       1 + (int)(rng() % 100), (int)(rng() % 100), (int)(rng() % 100)};
            char in[200];
            std::snprintf(in, sizeof in, "%d %.1f 0.6 %d %d %d %d %d /\n", s.ad0, (double)s.aps, s.armor, s.pb, s.mq, s.sx, x);
            s.aps = std::strtof(std::to_string(s.aps).substr(0, 3).c_str(), nullptr);  // as the answer reads
            const std::string input = dir + "kv-rules.in", out = dir + "kv-rules.out";
            std::ofstream(input, std::ios::binary) << in;
            const std::string cmd = "'" KV_PROGRAM "' --items '" + items + "' < '" + input + "' > '" + out + "'";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
            // The whole listing: the rows after the last column line.
            const std::string got = slurp(out);
            std::vector<std::string> rows;
            // (No row ends in a tab: the column line does.)
            for (size_t p = got.rfind("\t\n");;) {
                p = got.find('\n', p) + 1;
                const size_t e = got.find('\n', p);
                if (p == 0 || e == std::string::npos || e == p) break;
                rows.push_back(got.substr(p, e - p));
                p = e;
            }

            std::vector<std::vector<int>> all;
            std::vector<int> b;
            combos(play, x, 0, b, all);
            std::vector<ref> want;
            for (const std::vector<int>& c : all) want.push_back(evaluate(tb, c, s));
            std::sort(want.begin(), want.end(), [](const ref& u, const ref& v) { return u.da > v.da; });
            ASSERT_EQ(rows.size(), want.size()) << "seed " << seed << ", builds of " << x;
            for (size_t q = 0; q < want.size(); q++)
                ASSERT_EQ(utf8(rows[q]), utf8(line(want[q], (int)q + 1)))
                    << "seed " << seed << ", builds of " << x << ", " << play.size() << " items";
        }
        std::remove(items.c_str());
    }
}
#endif

}  // namespace
