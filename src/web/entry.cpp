// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's entry for the web page: the console's settings, search,
// ranking, listing and filter, called from JavaScript instead of typed at
// prompts. Text crosses as UTF-8 and is converted here, in web/, and only
// here, to and from the GBK the engine speaks. Text comes in as (p, size):
// size bytes at p, any bytes, NUL too, with no terminating zero; a text of
// more than kv_cap() bytes is read as the console reads so long a word, as
// no answer and no name. A result stays valid until the next call;
// kv_len() gives its size. This file holds the results, the rules'
// figures and the whole dialogue; entry.h says where the others are.
//
//   int kv_len()             the last result's size
//   int kv_cap()             the longest text taken, in bytes: the console's
//                            longest word
//   int kv_page()            builds a page of the listing
//   const char* kv_fixed(v, prec)   v as the listing prints a figure with
//                            prec decimals
//   const char* kv_items()   the 20 item names, space-separated
//   void kv_warm()           makes the table that converts text other than
//                            item names to GBK, which is otherwise made when
//                            such a text first comes
//   const char* kv_dialogue(p, size)   the whole console dialogue from
//                            start-up state on the size GBK bytes at p,
//                            as over a pipe; its output, GBK, kv_len()
//                            bytes. Leaves the engine at start-up state
//                            again (a dialogue cut short may leave a
//                            question's answer parked where the build size
//                            lives).
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/format.h"
#include "model/model.h"
#include "streams/streams.h"
#include "web/entry.h"
#include "web/gbk.h"

// ===== results =====

static std::string res;        // what the last call returned as text
static std::vector<float> pts; // what the last call returned as figures
static size_t len;             // the last result's size

std::string_view web::text(const char* p, int size) {
    if (!p || size <= 0) return {};
    return std::string_view(p, (size_t)size < wordcap + 1 ? (size_t)size : wordcap + 1);
}

const char* web::give(std::string s) {
    res = std::move(s);
    len = res.size();
    return res.c_str();
}

const float* web::give(const std::vector<float>& v) {
    pts.assign(v.begin(), v.end());
    len = pts.size();
    return pts.data();
}

KV_EXPORT int kv_len() { return (int)len; }

// ===== rules =====

KV_EXPORT int kv_cap() { return (int)wordcap; }

KV_EXPORT int kv_page() { return pagesize; }

KV_EXPORT const char* kv_fixed(double v, int prec) {
    char b[numlen];
    setfixed();
    return web::give(std::string(b, fmtflt(b, v, prec < 0 ? 0 : prec > 9 ? 9 : prec)));
}

// ===== items =====

KV_EXPORT const char* kv_items() {
    std::string g;
    for (int s = 0; s < nitems; s++) {
        if (s) g += ' ';
        g += wp[s].name.sv();
    }
    return web::give(toutf8(g));
}

KV_EXPORT void kv_warm() { togbk("\xe4\xb8\x80"); }  // 一, which is no item's

// ===== the whole dialogue =====

KV_EXPORT const char* kv_dialogue(const char* p, int size) {
    std::string out;
    run(p && size > 0 ? std::string_view(p, (size_t)size) : std::string_view(), out);
    reset();
    web::forget();
    return web::give(std::move(out));
}
