// SPDX-License-Identifier: GPL-3.0-or-later
// ===== result listing =====
// The settings line, the column line and one page of ranked builds, as
// tab-separated text. Hidden builds are passed over; an empty name ends
// the results.

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "model/evaluate.h"
#include "dialogue/format.h"
#include "dialogue/text.h"

#include <cstring>

// The texts put into a row are literals, so each copy has a fixed size.
static char* cat(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// One build's row, formatted in place and written at once. The name is
// copied as its whole buffer, which the row has room for.
static void row(const weapon& w, int pos) {
    char b[nm::cap + 12 * numlen];
    std::memcpy(b, w.name.b, nm::cap);
    char* p = b + w.name.n;
    *p++ = '\t';
    p = fmtint(p, w.ad);
    *p++ = '\t';
    p = fmtflt(p, w.adsp, 3);
    p = cat(p, "\t ");
    p = fmtint(p, w.crit);
    p = cat(p, "\t ");
    p = fmtint(p, w.adbk1);
    p = cat(p, "\t ");
    p = fmtint(p, w.adbk2);
    *p++ = '\t';
    p = fmtflt(p, w.da, 2);
    p = cat(p, "\t ");
    p = fmtflt(p, damage0(w), 1);
    *p++ = '\t';
    p = fmtflt(p, damage1(w), 1);
    p = cat(p, "\t ");
    p = fmtint(p, w.ade);
    p = cat(p, "\t ");
    p = fmtint(p, w.ape);
    p = cat(p, txt::no);
    p = fmtint(p, pos);
    *p++ = '\n';
    put(b, (size_t)(p - b));
}

void show(int s, int a, const weapon* x) {
    char b[4 * numlen];
    char* p = cat(b, txt::lad);
    p = fmtint(p, ad0);
    p = cat(p, txt::lsp);
    p = fmtflt(p, apsd0, 3);
    p = cat(p, txt::lsp1);
    p = fmtflt(p, apsd1, 3);
    put(b, (size_t)(p - b));
    put(txt::larm);
    p = fmtint(b, armor0);
    put(b, (size_t)(p - b));
    put("\n\n");

    put(txt::cols0);
    for (i = 0; i < num - 1; i++) put("    ");
    put(txt::cols);
    setfixed();

    int suma = 0;  // rows printed
    for (i = s; i < num1; i++) {
        if (suma == a) break;
        if (x[i].name.empty()) break;
        if (x[i].name == hidden) continue;
        suma++;
        row(x[i], i + 1);
    }
    put("\n");
}
