// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/evaluate.h"

#include <cfloat>
#include <cstdint>

#include "model/introsort.h"
#include "model/prefault.h"

// ===== damage model =====

// Every step below is rounded to its own type: a float step kept in a
// wider register (x87 arithmetic, 32-bit x86 without SSE2) would change
// the printed figures.
static_assert(FLT_EVAL_METHOD == 0,
              "floating point must be evaluated in each type's own precision "
              "(on 32-bit x86: -msse2 -mfpmath=sse, or /arch:SSE2)");

// The share of physical damage that gets through the enemy's armour after
// flat (p1) and percent (p2) penetration; never above 1.
float armour(int p1, int p2) {
    float e = (float)((1 - p2 / 100.0) * armor0 - p1);
    if (e < 0) return 1;
    return 100.0f / (100.0f + e);
}

// Attacks per second for an attack-speed bonus of p percent.
static float speed(float p) {
    float v = (float)((double)(apsd1 * p) / 100 + apsd0);
    return v > 2.5f ? 2.5f : v;
}

float damage3(int ad, float adsp, float crit, int ar1, int ar2, int e1, int e2) {
    return persec(mean(ad, crit), adsp, armour(ar1, ar2), e1, e2);
}

float damage0(const weapon& x) {
    float ar = armour(x.adbk1, x.adbk2);
    return (float)(((x.ad * (double)ar) + (double)((float)x.ade * ar)) + x.ape);
}

// Item 0 (无尽) doubles the critical strike's bonus to 125%.
float damage1(const weapon& x) {
    float ar = armour(x.adbk1, x.adbk2);
    double c = leads(x.name) ? x.ad * 2.25 * ar : (x.ad + x.ad) * (double)ar;
    return (float)((c + (double)((float)x.ade * ar)) + x.ape);
}

// ===== search =====

// Empty the slots a pass will write. Their pages are mapped first, in one
// call rather than one fault each, and only when a pass needs them. da is
// left as it was: the search writes it for every build before anything
// reads it, and the listing stops at the first empty name, so no slot's
// old da is ever read; keeping it saves a store per slot.
void wpclean(int a, weapon* x) {
    prefault(x, sizeof *x * (size_t)a);
    for (int s = 0; s < a; s++) {
        float da = x[s].da;
        x[s] = weapon{};
        x[s].da = da;
    }
}

// The sums over a build's first items. Each loop of the search adds its own
// item to the sums of the loop around it, so that a build costs the
// additions of one item rather than five. The attack-speed bonus is still
// summed in position order, as a float, so every figure is the same.
struct sums {
    nm name;
    int ad, crit, adbk1;
    float sp;             // attack-speed bonus in percent
    std::uint32_t items;  // bit it set: item it is in the build
    bool lead;            // item 0 is in the build: asked once, of the first item
};

static sums plus(const sums& a, int it) {
    const weapon& e = wp[it];
    sums r = a;
    r.name.add(e.name);
    r.ad += e.ad;
    r.crit += e.crit;
    r.adbk1 += e.adbk1;
    r.sp += e.adsp;
    r.items |= 1u << it;
    return r;
}

// What the item rules add to a build, from which of items 1-7 it holds
// (bit it of items).
struct extra {
    int adbk2 = 0, ade = 0, ape = 0;
};

static extra rules(std::uint32_t items) {
    auto holds = [&](int it) { return (items >> it & 1) != 0; };
    extra x;
    if (holds(4)) x.adbk2 = 15;
    if (holds(6)) x.adbk2 = 25;
    if (holds(5)) x.adbk2 = 35;
    if (holds(7)) x.adbk2 = (int)((x.adbk2 + 16) - (x.adbk2 * 16) * 0.01);
    if (holds(1)) x.ade += adepb;
    if (holds(2)) x.ade += ademq;
    if (holds(3)) x.ade += adesx;
    if (holds(4)) x.ape += 8;
    return x;
}

// The rules for every set of items 1-7, worked out once per search.
static extra ex[128];
static std::uint32_t rulebits(std::uint32_t items) { return items >> 1 & 127; }

// The critical chance a build's damage is rated with: its items' sum,
// capped at 100, then amplified where the build leads with item 0.
float critical(int crit, bool lead) {
    float c = (float)crit;
    if (c > 100) c = 100;
    if (lead) c = c * 1.25f;
    return c;
}

// Add the last item it to the sums of a build's other items and rate the
// whole build into w, its rules looked up.
static void rate(const sums& a, int it, weapon& w) {
    const weapon& e = wp[it];
    const extra& x = ex[rulebits(a.items | 1u << it)];
    w.name = a.name;
    w.name.add(e.name);
    w.ad = a.ad + e.ad;
    w.crit = a.crit + e.crit;
    w.adbk1 = a.adbk1 + e.adbk1;
    w.adbk2 = x.adbk2;
    w.ade = x.ade;
    w.ape = x.ape;

    w.adsp = speed(a.sp + e.adsp);
    w.da = damage3(w.ad, w.adsp, critical(w.crit, a.lead), w.adbk1, w.adbk2, w.ade, w.ape);
}

// Five nested loops, one per position. A free position is pinned to the
// pad item: its loop is reset so that it runs exactly once, with 20.
// Position p adds the item of its loop while p < x, and the pad (which
// adds nothing) after.
void funn(int x) {
    const int* b = bottom[x - 1];
    auto at = [x](int p, int it) { return p < x ? it : pad; };
    for (std::uint32_t h = 0; h < 128; h++) ex[h] = rules(h << 1);
    sums s[5];
    s[0] = sums{nm(), ad0, 0, 0, 0.0f, 0, false};
    for (i = 0; i < b[0]; i++) {
        s[1] = plus(s[0], i);
        s[1].lead = leads(s[1].name);
        for (j = i + 1; j < b[1]; j++) {
            if (x <= 1) j = 0;
            s[2] = plus(s[1], at(1, j));
            for (k = j + 1; k < b[2]; k++) {
                if (x <= 2) k = 0;
                s[3] = plus(s[2], at(2, k));
                for (m = k + 1; m < b[3]; m++) {
                    if (x <= 3) m = 0;
                    s[4] = plus(s[3], at(3, m));
                    for (n = m + 1; n < b[4]; n++) {
                        if (x <= 4) {
                            if (x <= 1) j = pad;
                            if (x <= 2) k = pad;
                            if (x <= 3) m = pad;
                            n = pad;
                        }
                        rate(s[4], n, comb[t]);
                        t++;
                    }
                }
            }
        }
    }
}

// A pass's search: the slots the listing and the filter go over (num1)
// emptied, then every build of x items evaluated into them from slot 0,
// counted in t, still in the order of the loops.
void search(int x) {
    empty(x);
    t = 0;
    funn(x);
}

// The slots that the listing and the filter go over for builds of x items
// (num1), emptied.
void empty(int x) {
    num1 = x == 5 ? 15555 : 5555;
    wpclean(num1, comb);
}

// ===== ranking =====

// Builds rank by their damage alone.
bool compare(const weapon& x, const weapon& y) { return ahead(x.da, y.da); }

// The ranking: the records sorted in place by the project's own introsort,
// so that tied builds end up in the same order with every standard library.
// compare is called through a lambda so that the sort inlines it.
void rank(int cnt) {
    isort::sort(comb, comb + cnt, [](const weapon& x, const weapon& y) { return compare(x, y); });
}
