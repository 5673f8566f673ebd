// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/model.h"

#include <cstdlib>

// The compiled-in items. Item names are GBK bytes; each comment shows the
// text.
const weapon wp0[nstock] = {
    {"\xce\xde\xbe\xa1", 80, 0, 25, 0},   // 无尽
    {"\xc6\xc6\xb0\xdc", 40, 25, 0, 0},   // 破败
    {"\xc4\xa7\xc7\xd0", 75, 0, 0, 0},    // 魔切
    {"\xc8\xfd\xcf\xee", 25, 40, 0, 0},   // 三项
    {"\xd1\xf2\xb5\xb6", 25, 50, 0, 0},   // 羊刀
    {"\xb4\xa9\xd2\xbb", 45, 0, 0, 0},    // 穿一
    {"\xb4\xa9\xb6\xfe", 45, 0, 0, 0},    // 穿二
    {"\xba\xda\xc7\xd0", 40, 0, 0, 0},    // 黑切
    {"\xc4\xbb\xc8\xd0", 60, 0, 0, 21},   // 幕刃
    {"\xd3\xc4\xc3\xce", 55, 0, 0, 18},   // 幽梦
    {"\xd2\xb9\xc8\xd0", 55, 0, 0, 10},   // 夜刃
    {"\xb0\xb5\xd3\xb0", 50, 0, 0, 12},   // 暗影
    {"\xb6\xe1\xdd\xcd", 70, 0, 25, 0},   // 夺萃
    {"\xe1\xb0\xc7\xd0", 50, 15, 25, 0},  // 岚切
    {"\xd2\xfb\xd1\xaa", 80, 0, 0, 0},    // 饮血
    {"\xbb\xc3\xd3\xb0", 0, 30, 25, 0},   // 幻影
    {"\xb5\xe7\xb5\xb6", 0, 40, 25, 0},   // 电刀
    {"\xec\xab\xb7\xe7", 0, 40, 25, 0},   // 飓风
    {"\xbb\xf0\xc5\xda", 0, 30, 25, 0},   // 火炮
    {"\xd0\xac\xd7\xd3", 0, 35, 0, 0},    // 鞋子
};

// Their rules: percent penetration, stacking penetration, on-hit damage
// (three items take a question's answer for theirs), true damage and the
// critical hit of 无尽.
const rule wr0[nstock] = {
    {0, 0, 0, 0, 225},           // 无尽
    {0, 0, 0, 0, 200, -1, 1},    // 破败: adepb
    {0, 0, 0, 0, 200, -1, 2},    // 魔切: ademq
    {0, 0, 0, 0, 200, -1, 3},    // 三项: adesx
    {15, 0, 0, 8},               // 羊刀
    {35},                        // 穿一
    {25},                        // 穿二
    {0, 16},                     // 黑切
};

// The table in force starts as the compiled-in one; an item file changes
// it before the first pass. Empty slots and the blank item hold nothing.
int nitems = nstock;
weapon wp[maxitems + 1];
rule wr[maxitems + 1];
weapon* comb;
int nslot;
int tables;

// The slots the builds of a table of cnt items need: for each size, the
// builds and the empty slot that ends them, and never fewer than the
// listing covers for today's 20 items (15555).
static int slotsfor(int cnt) {
    long long most = 15555;
    for (int x = 1; x <= 5; x++) {
        long long c = 1;
        for (int s = 0; s < x; s++) c = c * (cnt - s) / (s + 1);
        if (c + 1 > most) most = c + 1;
    }
    return (int)most;
}

// The result array starts as zero bytes, empty records all, mapped only as
// a pass touches them.
bool settable(int cnt, const weapon* w, const rule* r) {
    const int want = slotsfor(cnt);
    if (want != nslot) {
        void* p = std::calloc((size_t)want, sizeof(weapon));
        if (!p) return false;
        std::free(comb);
        comb = static_cast<weapon*>(p);
        nslot = want;
    }
    nitems = cnt;
    tables++;
    for (int it = 0; it <= maxitems; it++) {
        wp[it] = it < cnt ? w[it] : weapon{};
        wr[it] = it < cnt ? r[it] : rule{};
    }
    return true;
}

int ad0, armor0, adepb, ademq, adesx;
float apsd0, apsd1;
int num, num1, t;
int i, j, k, m, n;

// The settings and counters as they are at start-up.
static void settle() {
    ad0 = 100; apsd0 = 0.8f; apsd1 = 0.625f; armor0 = 100;
    adepb = 55; ademq = 50; adesx = 45;
    num = 1; num1 = 5555; t = 0;
    i = j = k = m = n = 0;
}

void reset() {
    settle();
    for (int s = 0; s < nslot; s++) comb[s] = weapon{};
}

// Start-up values and the compiled-in table before main runs.
static const bool started = (settle(), settable(nstock, wp0, wr0));
