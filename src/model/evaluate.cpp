// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/evaluate.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <vector>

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

// A critical hit does twice the attack, or the build's 暴伤 where an item
// makes it more (无尽: 225%).
float damage1(const weapon& x) {
    float ar = armour(x.adbk1, x.adbk2);
    double c = x.critup ? x.ad * ((x.critup + 200) / 100.0) * ar : (x.ad + x.ad) * (double)ar;
    return (float)((c + (double)((float)x.ade * ar)) + x.ape);
}

// ===== search =====

// Empty slots 0 to a-1 of x. Their pages are mapped first, in one call
// rather than one fault each, and only when a pass needs them.
void wpclean(int a, weapon* x) {
    prefault(x, sizeof *x * (size_t)a);
    for (int s = 0; s < a; s++) x[s] = weapon{};
}

// The sums over a build's first items. Each loop of the search adds its own
// item to the sums of the loop around it, so that a build costs the
// additions of one item rather than five. The attack-speed bonus is still
// summed in position order, as a float, so every figure is the same.
struct sums {
    nm name;
    int ad, crit, adbk1;
    float sp;             // attack-speed bonus in percent
    std::uint32_t has;    // bit it set: item it is in the build
    int pen;              // the largest 穿透
    int ade, ape;         // on-hit damage: 特效 (or the answers) and 真伤 summed
    int critd;            // the largest 暴伤
    int nst;              // the build's 叠穿 so far, in slot order
    unsigned char st[5];
};

// Each item's on-hit damage in this search: its 特效, or the answer to its
// question; and its bit (none for the pad).
static int hitv[maxitems + 1];
static std::uint32_t bit[maxitems + 1];

static sums plus(const sums& a, int it) {
    const weapon& e = wp[it];
    const rule& r = wr[it];
    sums b = a;
    b.name.add(e.name);
    b.ad += e.ad;
    b.crit += e.crit;
    b.adbk1 += e.adbk1;
    b.sp += e.adsp;
    b.has |= bit[it];
    if (r.pen > b.pen) b.pen = r.pen;
    b.ade += hitv[it];
    b.ape += r.tru;
    if (r.critd > b.critd) b.critd = r.critd;
    if (r.stack) b.st[b.nst++] = (unsigned char)r.stack;
    return b;
}

// The critical chance a build's damage is rated with: its items' sum,
// capped at 100, then, for a critical hit of D percent other than 200,
// times (D - 100) / 100 (无尽's 225: 1.25).
float critical(int crit, int critup) {
    float c = (float)crit;
    if (c > 100) c = 100;
    if (critup) c = c * (float)((critup + 200 - 100) / 100.0);
    return c;
}

// Add the last item it to the sums of a build's other items and rate the
// whole build into w. Percent penetration is the largest 穿透, then each
// 叠穿 stacked on it in slot order.
static void rate(const sums& a, int it, weapon& w) {
    const weapon& e = wp[it];
    const rule& r = wr[it];
    w.name = a.name;
    w.name.add(e.name);
    w.ad = a.ad + e.ad;
    w.crit = a.crit + e.crit;
    w.adbk1 = a.adbk1 + e.adbk1;
    int pen = r.pen > a.pen ? r.pen : a.pen;
    for (int q = 0; q < a.nst; q++) pen = (int)((pen + a.st[q]) - (pen * a.st[q]) * 0.01);
    if (r.stack) pen = (int)((pen + r.stack) - (pen * r.stack) * 0.01);
    w.adbk2 = pen;
    w.ade = a.ade + hitv[it];
    w.ape = a.ape + r.tru;
    w.has = a.has | bit[it];
    w.critup = (r.critd > a.critd ? r.critd : a.critd) - 200;

    w.adsp = speed(a.sp + e.adsp);
    w.da = damage3(w.ad, w.adsp, critical(w.crit, w.critup), w.adbk1, w.adbk2, w.ade, w.ape);
}

int builds(int x) {
    long long c = 1;
    for (int s = 0; s < x; s++) c = c * (nitems - s) / (s + 1);
    return (int)c;
}

// Five nested loops, one per position; position s of a build of x items
// runs below nitems - x + s + 1, so that the positions hold ascending
// slots. A free position is pinned to the pad (padslot): its loop is reset
// so that it runs exactly once, with the pad's slot, whose bound is one
// past it. Position p adds the item of its loop while p < x, and the pad
// (which adds nothing) after.
void funn(int x) {
    int b[5];
    for (int p = 0; p < 5; p++) b[p] = p < x ? nitems - x + p + 1 : padslot + 1;
    auto at = [x](int p, int it) { return p < x ? it : padslot; };
    for (int it = 0; it <= maxitems; it++) {
        const int ask = wr[it].ask;
        hitv[it] = ask == 1 ? adepb : ask == 2 ? ademq : ask == 3 ? adesx : wr[it].hit;
        bit[it] = it < maxitems ? 1u << it : 0;
    }
    sums s[5] = {};
    s[0] = sums{nm(), ad0, 0, 0, 0.0f, 0, 0, 0, 0, 200, 0, {}};
    for (i = 0; i < b[0]; i++) {
        s[1] = plus(s[0], i);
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
                            if (x <= 1) j = padslot;
                            if (x <= 2) k = padslot;
                            if (x <= 3) m = padslot;
                            n = padslot;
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
// (num1), emptied: 5555, or 15555 for five, or enough for every build and
// the empty slot after them. The search writes every field of the slots
// its builds go in, so only the slots after them are emptied here; the
// slots for builds are mapped alike.
void empty(int x) {
    const int b = builds(x);
    num1 = x == 5 ? 15555 : 5555;
    if (b + 1 > num1) num1 = b + 1;
    prefault(comb, sizeof *comb * (size_t)b);
    wpclean(num1 - b, comb + b);
}

// ===== ranking =====

// Builds rank by their damage alone.
bool compare(const weapon& x, const weapon& y) { return ahead(x.da, y.da); }

// A damage as an integer that orders builds as ahead() does: ahead(x, y)
// exactly when order(x) > order(y). A NaN is 0, below every number; the
// two zeros are one; a number's bits, its sign flipped (a negative one
// all flipped), grow with it. The sort compares one integer rather than
// two floats with a test for NaN, and gives the same order.
static std::uint32_t order(float da) {
    if (da != da) return 0;
    if (da == 0) return 0x80000000u;
    std::uint32_t b;
    std::memcpy(&b, &da, sizeof b);
    return b >> 31 ? ~b : b | 0x80000000u;
}

// The ranking's keys: a build's damage (order()) and its slot, sorted by
// the project's own introsort, so that tied builds end up in the same
// order with every standard library. Only the damage is compared, so the
// keys end in the order the records' own sort would put them in.
struct rankkey {
    std::uint32_t da;  // order() of the build's damage
    int at;            // the slot the build is in
};
static rankkey* rankkeys(int cnt) {
    static std::vector<rankkey> keys;
    keys.resize((size_t)cnt);
    for (int s = 0; s < cnt; s++) keys[(size_t)s] = {order(comb[s].da), s};
    isort::sort(keys.data(), keys.data() + cnt, [](const rankkey& x, const rankkey& y) { return x.da > y.da; });
    return keys.data();
}

// The ranking in place: each record moved once into its place, cycle by
// cycle (at follows a record to its own slot once it is there).
void rank(int cnt) {
    rankkey* keys = rankkeys(cnt);
    for (int r = 0; r < cnt; r++) {
        if (keys[r].at == r) continue;
        const weapon v = comb[r];
        int to = r;
        for (int from = keys[r].at; from != r;) {
            comb[to] = comb[from];
            keys[to].at = to;
            to = from;
            from = keys[from].at;
        }
        comb[to] = v;
        keys[to].at = to;
    }
}

// A record copied as whole 8-byte words, all loaded before any is stored.
// WebAssembly has no wider moves: there a record's assignment is a call to
// memcpy, which copies it 4 bytes at a time, and the ranking's scattered
// reads take twice as long. (Words of a type that may alias any other, so
// that the compiler neither misreads them nor folds them back into a call.)
static void copyrec(weapon& to, const weapon& from) {
#if defined(__GNUC__)
    typedef std::uint64_t __attribute__((__may_alias__, __aligned__(alignof(weapon)))) word;
    typedef std::uint32_t __attribute__((__may_alias__)) half;
    static_assert(sizeof(weapon) == 10 * 8 + 4 && alignof(weapon) == 4, "copyrec() copies 84 bytes");
    const word* s = reinterpret_cast<const word*>(&from);
    word* d = reinterpret_cast<word*>(&to);
    const word v0 = s[0], v1 = s[1], v2 = s[2], v3 = s[3], v4 = s[4], v5 = s[5], v6 = s[6], v7 = s[7], v8 = s[8], v9 = s[9];
    const half w = reinterpret_cast<const half*>(&from)[20];
    d[0] = v0, d[1] = v1, d[2] = v2, d[3] = v3, d[4] = v4, d[5] = v5, d[6] = v6, d[7] = v7, d[8] = v8, d[9] = v9;
    reinterpret_cast<half*>(&to)[20] = w;
#else
    to = from;
#endif
}

// The ranking copied out: each record read from where the search left it,
// independently of the others. The records of the next block of ranks
// are touched first (a byte at each end and one between: a record spans
// up to three cache lines), so that their reads are under way while a
// block is copied: with a table too large for the cache, each read would
// otherwise wait its turn. (touched is summed into a volatile, so that
// the reads are made.)
static volatile unsigned sink;
void rankinto(int cnt, weapon* to) {
    const rankkey* keys = rankkeys(cnt);
    constexpr int block = 32;
    unsigned touched = 0;
    for (int b = 0; b < cnt; b += block) {
        const int e = b + block < cnt ? b + block : cnt, next = e + block < cnt ? e + block : cnt;
        for (int r = e; r < next; r++) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(comb + keys[r].at);
            touched += p[0] + p[sizeof(weapon) / 2] + p[sizeof(weapon) - 1];
        }
        for (int r = b; r < e; r++) copyrec(to[r], comb[keys[r].at]);
    }
    sink = touched;
}
