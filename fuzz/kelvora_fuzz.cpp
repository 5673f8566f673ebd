// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the whole dialogue (prompts, search, ranking, listing,
// filter) run in process on arbitrary bytes, as if piped to the program.
// Every input starts from the start-up state, as a fresh process would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <streambuf>

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "model/model.h"

namespace {

// Reads the fuzzer's bytes in place, so that a read past them is caught.
struct inbuf : std::streambuf {
    inbuf(const uint8_t* d, size_t size) {
        char* p = const_cast<char*>(reinterpret_cast<const char*>(d));
        setg(p, p, p + size);
    }
};

// Takes every byte and keeps none: the output is produced, not stored.
struct nullbuf : std::streambuf {
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    inbuf ib(data, size);
    nullbuf ob;
    std::istream in(&ib);
    std::ostream out(&ob);
    run(in, out);
    // The page offset stays within one page past the last slot.
    if (t < 0 || t > num1 + 20) std::abort();
    return 0;
}
