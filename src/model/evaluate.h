// SPDX-License-Identifier: GPL-3.0-or-later
// The damage model, the exhaustive search over builds and their ranking.
// Each step is done in a stated precision (float or double), since the
// printed figures depend on it.
#pragma once
#include <cstring>

#include "model/model.h"

// Whether the build of that name holds item 0 (无尽). A build's name joins its items'
// names in the order of the search's loops, so item 0 can stand only at
// its start; and no two names joined spell item 0's across their seam
// (model_test checks every build), so this is also whether the name
// contains it anywhere.
inline bool leads(const nm& name) {
    const nm& w = wp[0].name;
    return name.n >= w.n && std::memcmp(name.b, w.b, w.n) == 0;
}

void wpclean(int a, weapon* x);      // empty slots 0..a-1 of x
float critical(int crit, bool lead);  // critical chance rated: capped at 100, amplified where item 0 leads
float damage3(int ad, float adsp, float crit, int ar1, int ar2, int e1, int e2);  // average damage per second
float damage0(const weapon& x);      // damage of one normal hit
float damage1(const weapon& x);      // damage of one critical hit
bool compare(const weapon& x, const weapon& y);  // x ranks before y
void funn(int x);                    // evaluate every build of x items into comb from slot t on
void search(int x);                  // num1 slots of comb emptied, every build of x items put in from slot 0; t counts them
void rank(int cnt);                  // sort comb[0..cnt) with compare
