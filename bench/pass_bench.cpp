// SPDX-License-Identifier: GPL-3.0-or-later
// One pass's stages, timed apart for builds of 1 to 5 items with the
// start-up settings: the search (clearing the slots and evaluating every
// build), the ranking of the evaluated builds, and the full listing
// written to a stream that drops the bytes.
#include <benchmark/benchmark.h>

#include <istream>
#include <ostream>
#include <streambuf>
#include <vector>

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "model/evaluate.h"
#include "dialogue/format.h"

namespace {

// Counts the bytes written and keeps none.
struct drop : std::streambuf {
    long long bytes = 0;
    int overflow(int c) override {
        bytes++;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += n;
        return n;
    }
};

// The start-up settings, and the builds of the benchmark's size (num)
// evaluated into comb, as the main loop has them before ranking.
void setup(const benchmark::State& st) {
    reset();
    num = (int)st.range(0);
    search(num);
}

void bmsearch(benchmark::State& st) {
    setup(st);
    const int x = num;
    for (auto _ : st) {
        search(x);
        benchmark::DoNotOptimize(comb[0].da);
    }
    st.SetItemsProcessed(st.iterations() * t);
}

void bmrank(benchmark::State& st) {
    setup(st);
    const int cnt = t;
    std::vector<weapon> fresh(comb, comb + cnt);
    for (auto _ : st) {
        st.PauseTiming();
        std::copy(fresh.begin(), fresh.end(), comb);
        st.ResumeTiming();
        rank(cnt);
        benchmark::DoNotOptimize(comb[0].da);
    }
    st.SetItemsProcessed(st.iterations() * cnt);
}

void bmlisting(benchmark::State& st) {
    setup(st);
    rank(t);
    drop sink;
    std::ostream out(&sink);
    std::istream in(nullptr);
    for (auto _ : st) {
        conbind(in, out);
        setgeneral();  // back to general notation, as a new dialogue starts
        show(0, num1, comb);
        flush();
    }
    st.SetBytesProcessed(sink.bytes);
}

}  // namespace

BENCHMARK(bmsearch)->Name("search")->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(bmrank)->Name("rank")->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(bmlisting)->Name("listing")->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);
