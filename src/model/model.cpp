// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/model.h"

#include <algorithm>

// The compiled-in items. Item names are GBK bytes; each comment shows the
// text.
const weapon wp0[pad] = {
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

// The table in force starts as the compiled-in one; an item file changes it
// before the first pass. The pad and the unused slots stay empty.
weapon wp[25];
static const bool stocked = (std::copy(wp0, wp0 + pad, wp), true);

const int bottom[5][5] = {
    {20, 21, 21, 21, 21},
    {19, 20, 21, 21, 21},
    {18, 19, 20, 21, 21},
    {17, 18, 19, 20, 21},
    {16, 17, 18, 19, 20},
};

weapon comb[nslot];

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
    for (weapon& w : comb) w = weapon{};
}

// Start-up values before main runs. The result array already starts empty,
// as all static storage does; clearing it again would cost a pass over it.
static const bool started = (settle(), true);
