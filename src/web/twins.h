// SPDX-License-Identifier: GPL-3.0-or-later
// Twins (twins.cpp): items whose values and rules are all equal, the key
// that tells builds differing only by them and with equal figures, and
// the name of the row that folds them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"

namespace web {

// Whether items a and b are alike: their values and rules, as a build
// takes them (an on-hit damage that is a question's answer as answered).
bool alike(int a, int b);

// Each item's twin class (cls[it]): the first item alike with it.
void classes(int cls[maxitems]);

// A build's twins' key: how many of its items are of each class, and its
// figures bit for bit.
struct twinkey {
    std::uint64_t sig, sig2;
    std::uint32_t adsp, da;
    int ad, crit, adbk1, adbk2, ade, ape, critup, pad_ = 0;  // pad_: no padding bytes unset
    bool operator==(const twinkey& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
// Hashes a key by its bytes.
struct twinhash {
    size_t operator()(const twinkey& k) const {
        std::uint64_t h = 1469598103934665603ull;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&k);
        for (size_t b = 0; b < sizeof k; b++) h = (h ^ p[b]) * 1099511628211ull;
        return (size_t)h;
    }
};

// The key of build w, a visible one, its items' classes being cls.
twinkey keyof(const weapon& w, const int cls[maxitems]);

// Each build's row, all being visible slots of comb in the order shown:
// the place in all of the first build with its key.
std::vector<int> rows(const std::vector<int>& all, const int cls[maxitems]);

// The name of a folded row whose first build is first and whose builds
// hold the items of all (bits): each item with twins in the row written
// with them, joined by "/".
std::string folded(const weapon& first, std::uint32_t all, const int cls[maxitems]);

}  // namespace web
