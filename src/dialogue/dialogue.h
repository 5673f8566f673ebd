// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogue: the settings prompts, the listing, the name filter and the
// main loop that calls them, all talking through the console boundary.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "model/model.h"

extern std::string fwp;   // the last word typed at the command prompt

// ===== the settings' rules =====
// Each setting the questions ask, in their order: its name (the page's
// field and the link's key), its kind, its range and where the model keeps
// it. The questions check their answers against it, and the page takes
// its fields, their ranges and its messages from it.
constexpr int lim = 100000000;  // the largest integer answer; it keeps every sum of the model within int
constexpr int pagesize = 20;    // builds a page of the listing
struct setting {
    const char* name;
    bool single;  // a single-precision number; else an integer
    int lo, hi;   // the range, both ends taken
    int* i;       // where an integer lives
    float* f;     // where a single-precision number lives
    template <class T> bool holds(T v) const { return v >= lo && v <= hi; }
};
constexpr int nsettings = 8;
extern const setting settings[nsettings];
enum { s_ad, s_aps, s_gain, s_armor, s_pb, s_mq, s_sx, s_n };
// Read w as the setting's question reads an answer and, if that gives a
// value in its range, keep it; false (the setting unchanged) otherwise.
bool take(const setting& s, const std::string& w);
// What the setting takes, in words (GBK): "1 到 100000000 的整数".
std::string rangetext(const setting& s);

bool setnum();                              // ask for the settings; false at end of input
bool wordint(const std::string& w, int& v);  // w as the questions read an integer; false if none
bool wordflt(const std::string& w, float& v);  // w as the questions read a float; false if none
void show(int s, int a, const weapon* x);  // listing: up to a visible builds of x from position s
void pinkwp(std::string& a);                // hide the builds whose name lacks a; a becomes "/" if none is left
void loop();                                // run passes until input ends
// The whole dialogue from the start-up state over in and out, as a fresh
// process over a pipe: passes until input ends; the exit status. Over
// streams (not in the web page's build, which has none), or over bytes in
// memory, the output appended to out.
#ifndef __EMSCRIPTEN__
int run(std::istream& in, std::ostream& out);
#endif
int run(std::string_view in, std::string& out);
