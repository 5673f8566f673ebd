// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the page's entry points (the kv_* of src/web/), built
// natively, called in any order with any bytes, lengths and numbers, as
// the page's script could call them. Each text lies in a buffer of its
// own exactly as long as the length given, so that a read past it is
// caught; each result is read to its stated size.
//
// Input: a list of calls, each a byte that picks the entry point (modulo
// 21; 9 makes the conversion table; 18 to 20 change the item table), then
// its arguments: a number is 4 bytes (little-endian, signed), a text is a
// 2-byte length and then that many bytes (fewer if the input ends first).
// Every input starts from the start-up state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/model.h"

extern "C" {
int kv_len();
int kv_cap();
int kv_page();
const char* kv_fields();
const char* kv_blanks();
int kv_set(const char* p, int n, int k);
const char* kv_values();
int kv_rank();
int kv_slots();
int kv_filter(const char* p, int n);
const char* kv_show(int s, int a);
const char* kv_row(const char* p, int n);
const float* kv_curve(const char* p, int n, int from, int to, int step);
const char* kv_fixed(double v, int prec);
const char* kv_items();
void kv_warm();
const char* kv_dialogue(const char* p, int n);
int kv_leave(int items);
const char* kv_upgrades(int held, int out);
const char* kv_complete(int held, int out);
const char* kv_order(const char* p, int n);
const char* kv_sized(const char* p, int n);
const char* kv_leaders(int from, int to);
const char* kv_gap(const char* p, int n);
const char* kv_csv();
const char* kv_itemlink(const char* p, int n);
const char* kv_itemset(const char* p, int n, int it, int f);
void kv_itemreset();
const char* kv_itemlinks();
const char* kv_itemtable(int compiled);
const char* kv_itemlist();
const char* kv_itemfields();
const char* kv_columns();
int kv_arrange(int col, int same);
const char* kv_rows(int from, int count);
const char* kv_prices(int from, int count);
}

namespace {

// The input, read from the front.
struct reader {
    const uint8_t* d;
    size_t n;
    uint8_t byte() {
        if (!n) return 0;
        n--;
        return *d++;
    }
    int32_t number() {
        uint32_t v = 0;
        for (int b = 0; b < 4; b++) v |= (uint32_t)byte() << (8 * b);
        return (int32_t)v;
    }
    std::vector<char> text() {
        size_t len = byte();
        len |= (size_t)byte() << 8;
        if (len > n) len = n;
        std::vector<char> t(d, d + len);
        d += len;
        n -= len;
        return t;
    }
};

volatile unsigned sink;  // what the results' bytes sum to, so that each is read

// Reads a result's kv_len() bytes.
void touch(const char* p) {
    unsigned s = 0;
    for (int k = 0, e = kv_len(); k < e; k++) s += (unsigned char)p[k];
    sink = s;
}

// A count of builds left visible, which the result slots bound.
void visible(int left) {
    if (left < 0 || left > kv_slots()) std::abort();
}

// A text as the page hands one over: its own buffer, exactly its length
// (an empty one at a null pointer, as an empty array may come).
template <class F>
auto with(const std::vector<char>& t, F f) {
    if (t.empty()) return f(nullptr, 0);
    char* p = static_cast<char*>(std::malloc(t.size()));
    std::memcpy(p, t.data(), t.size());
    auto r = f(p, (int)t.size());
    std::free(p);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    reader in{data, size};
    touch(kv_dialogue(nullptr, 0));  // the start-up state, as a fresh page has
    kv_itemreset();
    while (in.n) {
        switch (in.byte() % 22) {
        case 0: {
            auto tx = in.text();
            int field = (int8_t)in.byte();
            if (with(tx, [&](const char* p, int size) { return kv_set(p, size, field); }) & ~1) std::abort();
            break;
        }
        case 1:
            if (kv_rank() < 0) std::abort();
            break;
        case 2:
            visible(with(in.text(), [](const char* p, int size) { return kv_filter(p, size); }));
            break;
        case 3: {
            int s = in.number(), a = in.number();
            touch(kv_show(s, a));
            break;
        }
        case 4:
            touch(with(in.text(), [](const char* p, int size) { return kv_row(p, size); }));
            break;
        case 5: {
            auto tx = in.text();
            int from = in.number(), to = in.number(), step = in.number();
            const float* c = with(tx, [&](const char* p, int size) { return kv_curve(p, size, from, to, step); });
            float s = 0;
            for (int x = 0; x < kv_len(); x++) s += c[x];
            sink = (unsigned)(s != s);
            break;
        }
        case 6: {
            double v;
            uint64_t bits = (uint32_t)in.number();
            bits |= (uint64_t)(uint32_t)in.number() << 32;
            std::memcpy(&v, &bits, sizeof v);
            touch(kv_fixed(v, (int8_t)in.byte()));
            break;
        }
        case 7:
            touch(kv_values());
            touch(kv_items());
            touch(kv_fields());
            touch(kv_blanks());
            if (kv_cap() <= 0 || kv_page() <= 0) std::abort();
            break;
        case 8:
            touch(with(in.text(), [](const char* p, int size) { return kv_dialogue(p, size); }));
            break;
        case 10:
            visible(kv_leave(in.number()));
            break;
        case 11: {
            int held = in.number(), out = in.number();
            touch(kv_upgrades(held, out));
            break;
        }
        case 12: {
            int from = in.number(), to = in.number();
            touch(kv_leaders(from, to));
            break;
        }
        case 13:
            touch(with(in.text(), [](const char* p, int size) { return kv_gap(p, size); }));
            break;
        case 14:
            touch(kv_csv());
            break;
        case 15: {
            int held = in.number(), out = in.number();
            touch(kv_complete(held, out));
            break;
        }
        case 16:
            touch(with(in.text(), [](const char* p, int size) { return kv_order(p, size); }));
            break;
        case 17:
            touch(with(in.text(), [](const char* p, int size) { return kv_sized(p, size); }));
            break;
        case 18:
            touch(with(in.text(), [](const char* p, int size) { return kv_itemlink(p, size); }));
            break;
        case 19: {
            const std::vector<char> tx = in.text();
            const int it = (int8_t)in.byte(), f = (int8_t)in.byte();
            touch(with(tx, [&](const char* p, int size) { return kv_itemset(p, size, it, f); }));
            break;
        }
        case 20:
            touch(kv_itemlinks());
            touch(kv_itemtable(in.byte() & 1));
            touch(kv_itemlist());
            touch(kv_itemfields());
            if (nitems < 0 || nitems > maxitems) std::abort();
            break;
        case 21: {
            int col = in.number(), same = in.byte() & 1;
            visible(kv_arrange(col, same));
            touch(kv_columns());
            int from = in.number(), count = in.number();
            touch(kv_rows(from, count % 100000));
            touch(kv_prices(from, count % 100000));
            break;
        }
        default:
            kv_warm();
            break;
        }
    }
    // The page offset stays within one page past the last slot.
    if (t < 0 || t > num1 + 20) std::abort();
    return 0;
}
