// SPDX-License-Identifier: GPL-3.0-or-later
// The damage model, the exhaustive search over builds and their ranking.
// Each step is done in a stated precision (float or double), since the
// printed figures depend on it.
#pragma once
#include <cstring>

#include "model/model.h"

void wpclean(int a, weapon* x);      // empty slots 0..a-1 of x
float critical(int crit, int critup); // critical chance rated: capped at 100, amplified by a critical hit above 200%
float armour(int p1, int p2);         // share of physical damage through the enemy's armour after penetration p1, p2%
float damage3(int ad, float adsp, float crit, int ar1, int ar2, int e1, int e2);  // average damage per second: persec() below of mean() and armour()
float damage0(const weapon& x);      // damage of one normal hit
float damage1(const weapon& x);      // damage of one critical hit
bool compare(const weapon& x, const weapon& y);  // x ranks before y: ahead on da
int builds(int x);                   // the number of builds of x items of the table in force
void funn(int x);                    // evaluate every build of x items into comb from slot t on
void search(int x);                  // num1 slots of comb emptied, every build of x items put in from slot 0; t counts them
void empty(int x);                   // num1 set for builds of x items, and that many slots of comb emptied
void rank(int cnt);                  // sort comb[0..cnt) with compare
void rankinto(int cnt, weapon* to);  // comb[0..cnt) in the order rank() gives, copied to to[0..cnt); comb unchanged

// ===== inline rules =====
// Defined here so that a caller rating or ranking many builds at once, as
// the page's answers do, has them inlined.

// A build's attack damage times the critical strike's average factor
// (crit: its chance as rated, in percent): its mean hit before armour.
inline double mean(int ad, float crit) { return ad * ((double)(crit / 100.0f) + 1); }

// The average damage per second from a build's mean hit h, attacks per
// second, the armour's share ar (armour()) and on-hit damage reduced (e1)
// and not reduced (e2) by armour. Apart from damage3, so that a caller
// rating many builds at many armours works out each build's mean hit and
// each armour's share once.
inline float persec(double h, float adsp, float ar, int e1, int e2) {
    double hit = h * ar;
    double on = (float)e1 * ar;
    return (float)(adsp * ((hit + on) + e2));
}

// Whether damage x ranks before damage y: greater damage first. A NaN
// damage (only absurd settings make one) ranks after every number, so that
// the order stays strict and the real builds lead; numbers compare as
// x > y, both zeros alike.
inline bool ahead(float x, float y) {
    if (y != y) return x == x;
    return x > y;
}
