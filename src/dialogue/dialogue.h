// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogue: the settings prompts, the listing, the name filter and the
// main loop that calls them, all talking through the console boundary.
#pragma once
#include <iosfwd>
#include <string>

#include "model/model.h"

extern std::string fwp;   // the last word typed at the command prompt

bool setnum();                              // ask for the settings; false at end of input
bool wordint(const std::string& w, int& v);  // w as the questions read an integer; false if none
bool wordflt(const std::string& w, float& v);  // w as the questions read a float; false if none
void show(int s, int a, const weapon* x);  // listing: up to a visible builds of x from position s
void pinkwp(std::string& a);                // hide the builds whose name lacks a; a becomes "/" if none is left
void loop();                                // run passes until input ends
// The whole dialogue from the start-up state over in and out, as a fresh
// process over a pipe: passes until input ends; the exit status.
int run(std::istream& in, std::ostream& out);
