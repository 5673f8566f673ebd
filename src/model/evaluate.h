// SPDX-License-Identifier: GPL-3.0-or-later
// The damage model, the exhaustive search over builds and their ranking.
// Each step is done in a stated precision (float or double), since the
// printed figures depend on it.
#pragma once
#include "model/model.h"

void wpclean(int a, weapon* x);      // empty slots 0..a-1 of x
bool leads(const weapon& x);          // the build holds item 0 (无尽), whose name then opens its own
float critical(int crit, bool lead);  // critical chance rated: capped at 100, amplified where item 0 leads
float damage3(int ad, float adsp, float crit, int ar1, int ar2, int e1, int e2);  // average damage per second
float damage0(const weapon& x);      // damage of one normal hit
float damage1(const weapon& x);      // damage of one critical hit
bool compare(const weapon& x, const weapon& y);  // x ranks before y
void funn(int x);                    // evaluate every build of x items into comb from slot t on
void search(int x);                  // num1 slots of comb emptied, every build of x items put in from slot 0; t counts them
void rank(int cnt);                  // sort comb[0..cnt) with compare
