#include "evaluate.h"

#include <cstdint>

#include "introsort.h"

// ===== damage model =====

// The share of physical damage that gets through the enemy's armour after
// flat (p1) and percent (p2) penetration; never above 1.
static float armour(int p1, int p2) {
    float e = (float)((1 - p2 / 100.0) * armor0 - p1);
    if (e < 0) return 1;
    return 100.0f / (100.0f + e);
}

float speed(float p) {
    float v = (float)((double)(apsd1 * p) / 100 + apsd0);
    return v > 2.5f ? 2.5f : v;
}

float damage3(int ad, float adsp, float crit, int ar1, int ar2, int e1, int e2) {
    float ar = armour(ar1, ar2);
    double cf = (double)(crit / 100.0f) + 1;
    double hit = (ad * cf) * ar;
    double on = (float)e1 * ar;
    return (float)(adsp * ((hit + on) + e2));
}

float damage0(const weapon& x) {
    float ar = armour(x.adbk1, x.adbk2);
    return (float)(((x.ad * (double)ar) + (double)((float)x.ade * ar)) + x.ape);
}

// "无尽" doubles the critical strike's bonus to 125%.
static constexpr std::string_view wujin = "\xce\xde\xbe\xa1";  // 无尽

float damage1(const weapon& x) {
    float ar = armour(x.adbk1, x.adbk2);
    double c = x.name.has(wujin) ? x.ad * 2.25 * ar : (x.ad + x.ad) * (double)ar;
    return (float)((c + (double)((float)x.ade * ar)) + x.ape);
}

// ===== search =====

void wpclean(int a, weapon* x) {
    for (int s = 0; s < a; s++) {
        float da = x[s].da;
        x[s] = weapon{};
        x[s].da = da;
    }
}

// Sum the items of the build (i, j, k, m, n), apply the item rules and
// rate it, into comb[t].
static void eval(weapon& w) {
    const int s[5] = {i, j, k, m, n};
    auto holds = [&](int it) { return i == it || j == it || k == it || m == it || n == it; };

    w.name = wp[s[0]].name;
    w.ad = ad0;
    float sp = 0;
    for (int p = 0; p < 5; p++) {
        const weapon& e = wp[s[p]];
        if (p) w.name.add(e.name);
        w.ad += e.ad;
        sp += e.adsp;
        w.crit += e.crit;
        w.adbk1 += e.adbk1;
    }
    if (holds(4)) w.adbk2 = 15;
    if (holds(6)) w.adbk2 = 25;
    if (holds(5)) w.adbk2 = 35;
    if (holds(7)) w.adbk2 = (int)((w.adbk2 + 16) - (w.adbk2 * 16) * 0.01);
    if (holds(1)) w.ade += adepb;
    if (holds(2)) w.ade += ademq;
    if (holds(3)) w.ade += adesx;
    if (holds(4)) w.ape += 8;

    float c = (float)w.crit;
    if (c > 100) c = 100;
    if (i == 0) c = c * 1.25f;
    w.adsp = speed(sp);
    w.da = damage3(w.ad, w.adsp, c, w.adbk1, w.adbk2, w.ade, w.ape);
}

// Five nested loops, one per position. A free position is pinned to the
// blank item: its loop is reset so that it runs exactly once, with 20.
void funn(int x) {
    const int* b = bottom[x - 1];
    for (i = 0; i < b[0]; i++)
        for (j = i + 1; j < b[1]; j++) {
            if (x <= 1) j = 0;
            for (k = j + 1; k < b[2]; k++) {
                if (x <= 2) k = 0;
                for (m = k + 1; m < b[3]; m++) {
                    if (x <= 3) m = 0;
                    for (n = m + 1; n < b[4]; n++) {
                        if (x <= 1) j = blank;
                        if (x <= 2) k = blank;
                        if (x <= 3) m = blank;
                        if (x <= 4) n = blank;
                        comb[t] = weapon{};
                        eval(comb[t]);
                        t++;
                    }
                }
            }
        }
}

// ===== ranking =====

bool compare(const weapon& x, const weapon& y) { return x.da > y.da; }

// A build's damage and slot: the sort moves these small keys instead of
// whole records. The comparisons are those of compare, so ties end up
// exactly where sorting the records would put them.
struct key {
    float da;
    std::uint32_t at;
};

void rank(int cnt) {
    static key ks[nslot];
    static weapon tmp[nslot];
    for (int s = 0; s < cnt; s++) ks[s] = {comb[s].da, (std::uint32_t)s};
    // A NaN damage (only from absurd settings) ranks last; every other
    // comparison is compare's.
    isort::sort(ks, ks + cnt, [](const key& a, const key& b) {
        return a.da > b.da || (b.da != b.da && a.da == a.da);
    });
    for (int s = 0; s < cnt; s++) tmp[s] = comb[ks[s].at];
    for (int s = 0; s < cnt; s++) comb[s] = tmp[s];
}
