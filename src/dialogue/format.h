// SPDX-License-Identifier: GPL-3.0-or-later
// Number formatting for the listing: the figures are written straight into
// a row's buffer rather than through a stream, and come out as the stream
// would print them.
#pragma once

// Floating point is printed in general notation with prec significant
// digits until setfixed(), then with prec decimals; setgeneral() goes back,
// as a newly bound stream starts.
constexpr int numlen = 64;             // room for any figure a listing holds; a longer one is cut
char* fmtint(char* p, long long v);    // v at p; returns the end
char* fmtflt(char* p, double v, int prec);  // v at p in the notation in force; returns the end
void setfixed();
void setgeneral();
