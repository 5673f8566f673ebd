// SPDX-License-Identifier: GPL-3.0-or-later
// The damage model and the search, checked against figures worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/evaluate.h"
#include "model/introsort.h"

namespace {

// The evaluated build made of the given item slots (before ranking).
const weapon& build(std::initializer_list<int> items) {
    std::string name;
    for (int it : items) name += std::string(wp[it].name.sv());
    for (int s = 0; s < t; s++)
        if (comb[s].name == name) return comb[s];
    ADD_FAILURE() << "no such build";
    return comb[0];
}

struct ModelTest : ::testing::Test {
    void SetUp() override { reset(); }
};

TEST_F(ModelTest, SingleItemFigures) {
    struct { int item, ad; float adsp; int crit, ade; float da, hit, crithit; } cases[] = {
        {0, 180, 0.8f, 25, 0, 94.5f, 90.0f, 202.5f},          // 无尽: 31.25% effective crit, armour halves damage
        {1, 140, 0.95625f, 0, 55, 93.234375f, 97.5f, 167.5f},  // 破败: on-hit 55, 25% attack speed
    };
    search(1);
    for (auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        const weapon& w = build({c.item});
        EXPECT_EQ(w.name.sv(), wp[c.item].name.sv());
        EXPECT_EQ(w.ad, c.ad);
        EXPECT_EQ(w.adsp, c.adsp);
        EXPECT_EQ(w.crit, c.crit);
        EXPECT_EQ(w.ade, c.ade);
        EXPECT_EQ(w.da, c.da);
        EXPECT_EQ(damage0(w), c.hit);
        EXPECT_EQ(damage1(w), c.crithit);
    }
}

TEST_F(ModelTest, PercentPenetrationRules) {
    struct { std::initializer_list<int> items; int size, adbk2; } cases[] = {
        {{7}, 1, 16},    {{4}, 1, 15},    {{4, 7}, 2, 28}, {{6, 7}, 2, 37},
        {{5, 7}, 2, 45}, {{5, 6}, 2, 35}, {{4, 6}, 2, 25}, {{4, 5, 6, 7}, 4, 45},
    };
    for (auto& c : cases) {
        search(c.size);
        EXPECT_EQ(build(c.items).adbk2, c.adbk2) << "size " << c.size;
    }
}

TEST_F(ModelTest, OnHitValuesFollowSettings) {
    adepb = 1; ademq = 2; adesx = 4;
    search(4);
    EXPECT_EQ(build({1, 2, 3, 4}).ade, 7);
    EXPECT_EQ(build({1, 2, 3, 4}).ape, 8);
    EXPECT_EQ(build({0, 2, 5, 19}).ade, 2);
}

TEST_F(ModelTest, CritCappedAtHundredBeforeInfinityEdge) {
    search(5);
    // 无尽 夺萃 岚切 幻影 电刀: crit sums to 125 and stays so, but only 100
    // counts before the factor 1.25: expected crit factor 2.25, not 2.5625.
    const weapon& w = build({0, 12, 13, 15, 16});
    EXPECT_EQ(w.crit, 125);
    EXPECT_EQ(w.ad, 300);
    EXPECT_EQ(w.adsp, 1.33125f);
    EXPECT_EQ(w.da, (float)((double)1.33125f * 337.5));
}

TEST_F(ModelTest, AttackSpeedCapped) {
    apsd0 = 5;
    search(3);
    for (int s = 0; s < t; s++) ASSERT_EQ(comb[s].adsp, 2.5f);
}

TEST_F(ModelTest, ArmourNeverAddsDamage) {
    armor0 = 10;  // 幕刃's flat 21 would push the armour below zero
    search(1);
    EXPECT_EQ(damage0(build({8})), 160.0f);
    armor0 = 0;   // nothing to reduce: every hit lands whole
    search(2);
    for (int s = 0; s < t; s++)
        ASSERT_EQ(damage0(comb[s]), (float)(comb[s].ad + comb[s].ade + comb[s].ape));
}

TEST_F(ModelTest, EveryCombinationOnceInOrder) {
    const int counts[] = {20, 190, 1140, 4845, 15504};
    for (int x = 1; x <= 5; x++) {
        search(x);
        EXPECT_EQ(t, counts[x - 1]);
        EXPECT_TRUE(comb[t].name.empty());
    }
    search(2);  // lexicographic: (0,1), (0,2), ... (0,19), (1,2) ...
    EXPECT_EQ(comb[0].name.sv(), std::string(wp[0].name.sv()) + std::string(wp[1].name.sv()));
    EXPECT_EQ(comb[19].name.sv(), std::string(wp[1].name.sv()) + std::string(wp[2].name.sv()));
    EXPECT_EQ(comb[189].name.sv(), std::string(wp[18].name.sv()) + std::string(wp[19].name.sv()));
}

// The critical hit of 无尽 belongs to the item: the builds that hold it,
// and only those, have it, as their items say (has), never as their names
// read. Two items added whose names end and start with 无尽's two
// characters spell 无尽 across their seam, and that build has no such hit.
TEST_F(ModelTest, CriticalHitFoundByItem) {
    for (int x = 1; x <= 5; x++) {
        search(x);
        int held = 0;
        for (int s = 0; s < t; s++) {
            const bool has = comb[s].has & 1u;
            ASSERT_EQ(comb[s].critup, has ? 25 : 0) << "size " << x << ", build " << s;
            held += has;
        }
        EXPECT_EQ(held, builds(x) * x / 20);  // the builds of the 19 others with it
    }
    weapon w[nstock + 2];
    rule r[nstock + 2];
    std::copy(wp0, wp0 + nstock, w);
    std::copy(wr0, wr0 + nstock, r);
    w[20] = weapon{"\xb0\xa1\xce\xde", 50};  // 啊无
    w[21] = weapon{"\xbe\xa1\xb0\xa1", 50};  // 尽啊
    ASSERT_TRUE(settable(nstock + 2, w, r));
    search(2);
    const weapon& b = build({20, 21});
    EXPECT_TRUE(b.name.has(wp0[0].name.sv()));
    EXPECT_EQ(b.critup, 0);
    EXPECT_EQ(b.ad, 200);
    EXPECT_EQ(damage1(b), 200.0f);  // (200 + 200) * 0.5
    ASSERT_TRUE(settable(nstock, wp0, wr0));
}

// ===== ranking =====
// The order of tied builds must be that of libstdc++'s std::sort, on which
// the listing's positions were settled; elsewhere there is nothing to compare.

#if defined(__GLIBCXX__)
void expectsameasstd(int cnt) {
    for (int s = 0; s < cnt; s++) comb[s].ape = s;  // tag each record
    std::vector<weapon> ref(comb, comb + cnt);
    std::sort(ref.begin(), ref.end(), compare);
    rank(cnt);
    for (int s = 0; s < cnt; s++) ASSERT_EQ(comb[s].ape, ref[s].ape) << "position " << s << " of " << cnt;
}

TEST_F(ModelTest, RankingMatchesStdSortOnTies) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; round++) {
        int cnt = std::uniform_int_distribution<int>(0, round < 300 ? 200 : 15555)(rng);
        int values = std::uniform_int_distribution<int>(1, 12)(rng);
        std::uniform_int_distribution<int> v(0, values - 1);
        // Every other round draws from signed values, the two zeros (equal
        // damage) and the infinities.
        const float odd[] = {-0.0f, 0.0f, -1.5f, 2.0f, -INFINITY, INFINITY, -3.0f, 1e-40f, -1e-40f, 7.0f, 0.5f, -0.5f};
        for (int s = 0; s < cnt; s++) comb[s].da = round % 2 ? odd[v(rng)] : (float)v(rng);
        if (round % 5 == 0) std::sort(comb, comb + cnt, [](auto& a, auto& b) { return a.da < b.da; });
        expectsameasstd(cnt);
    }
}

TEST_F(ModelTest, RankingMatchesStdSortOnRealBuilds) {
    for (int x = 1; x <= 5; x++) {
        search(x);
        expectsameasstd(t);
    }
}
#else
TEST(Ranking, MatchesStdSort) { GTEST_SKIP() << "tie order is settled against libstdc++"; }
#endif

// A NaN damage (absurd settings, kept after a rejected answer, can give one)
// ranks after every number, and the sort stays within its range.
TEST_F(ModelTest, NanDamageRanksLast) {
    std::mt19937 rng(777);
    for (int round = 0; round < 40; round++) {
        int cnt = std::uniform_int_distribution<int>(2, nslot)(rng);
        for (int s = 0; s < cnt; s++)
            comb[s].da = rng() % 4 == 0 ? std::nanf("") : (float)(rng() % 50);
        rank(cnt);
        int nums = 0;  // the numbers come first
        while (nums < cnt && !std::isnan(comb[nums].da)) nums++;
        for (int s = 1; s < nums; s++) ASSERT_GE(comb[s - 1].da, comb[s].da) << "position " << s << " of " << cnt;
        for (int s = nums; s < cnt; s++) ASSERT_TRUE(std::isnan(comb[s].da)) << "position " << s << " of " << cnt;
    }
}

// The ranking copied out is the ranking in place, record for record and
// each record whole, the search's slots left as they were: ties, both
// zeros, infinities, numbers too small to be normal and NaNs among them.
TEST_F(ModelTest, RankIntoIsRankInPlace) {
    std::mt19937 rng(2027);
    const float odd[] = {-0.0f, 0.0f, -1.5f, 2.0f, -INFINITY, INFINITY, 1e-40f, -1e-40f, std::nanf(""), 7.0f, 0.5f, -0.5f};
    for (int round = 0; round < 200; round++) {
        const int cnt = std::uniform_int_distribution<int>(0, round < 150 ? 200 : nslot)(rng);
        const int values = std::uniform_int_distribution<int>(1, 12)(rng);
        for (int s = 0; s < cnt; s++) {
            comb[s].da = round % 2 ? odd[rng() % values] : (float)(rng() % values);
            comb[s].ape = s;  // tag each record, from its first byte to its last
            comb[s].name = nm(std::to_string(s * 7919).c_str());
            comb[s].critup = -s;
        }
        std::vector<weapon> out((size_t)cnt + 1);
        rankinto(cnt, out.data());
        for (int s = 0; s < cnt; s++) ASSERT_EQ(comb[s].ape, s) << "the search's slots changed";
        rank(cnt);
        for (int s = 0; s < cnt; s++) {
            ASSERT_EQ(out[(size_t)s].ape, comb[s].ape) << "position " << s << " of " << cnt;
            // Whole: the name, then every figure (no padding among them) bit for bit.
            const weapon &a = out[(size_t)s], &b = comb[s];
            ASSERT_EQ(a.name.sv(), b.name.sv()) << "position " << s;
            ASSERT_EQ(std::memcmp(&a.ad, &b.ad, sizeof(weapon) - offsetof(weapon, ad)), 0) << "position " << s;
        }
    }
}

// isort::first gives, among chosen builds of one damage, the one the
// ranking lists first, whichever part of the sort's partitions they lie
// in: many ties, sizes about the cutoff and up to every slot, the chosen
// ones a few or all of their damage.
TEST_F(ModelTest, FirstIsTheRankingsFirstAmongChosen) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 300; round++) {
        int cnt = std::uniform_int_distribution<int>(1, round < 200 ? 60 : nslot)(rng);
        int values = std::uniform_int_distribution<int>(1, 12)(rng);
        for (int s = 0; s < cnt; s++) {
            comb[s].da = (float)std::uniform_int_distribution<int>(0, values - 1)(rng);
            comb[s].ape = s;  // tag each record
        }
        const float want = comb[std::uniform_int_distribution<int>(0, cnt - 1)(rng)].da;
        const int every = std::uniform_int_distribution<int>(1, 4)(rng);  // choose one in every
        std::vector<char> chosen(cnt);
        int first = -1;
        for (int s = 0; s < cnt; s++) {
            chosen[s] = comb[s].da == want && (first < 0 || rng() % every == 0);
            if (chosen[s]) first = s;
        }
        std::vector<weapon> copy(comb, comb + cnt);
        auto pick = [&](const weapon& w) { return chosen[w.ape] != 0; };
        const int got = isort::first(copy.data(), copy.data() + cnt, compare, pick, comb[first])->ape;
        rank(cnt);
        int s = 0;
        while (!chosen[comb[s].ape]) s++;
        ASSERT_EQ(got, comb[s].ape) << "round " << round << ", " << cnt << " records";
    }
}

}  // namespace
