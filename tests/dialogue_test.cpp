// SPDX-License-Identifier: GPL-3.0-or-later
// The whole dialogue driven in-process over string streams: each recorded
// dialogue must give the same bytes as the program run over a pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "streams/streams.h"
#include "dialogue/dialogue.h"
#include "model/model.h"
#include "dialogue/text.h"

namespace fs = std::filesystem;

static std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Run the dialogue from the start-up state on the given input; its output.
static std::string talk(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    run(in, out);
    return out.str();
}

TEST(Dialogue, InProcessMatchesTranscripts) {
    int seen = 0;
    for (auto& e : fs::directory_iterator(KV_TRANSCRIPTS)) {
        fs::path want = e.path();
        if (want.extension() != ".out") continue;
        std::string got = talk(slurp(fs::path(want).replace_extension(".in")));
        EXPECT_TRUE(got == slurp(want)) << want.filename();
        seen++;
    }
    EXPECT_GT(seen, 0);
}

// Paging on without end: the offset stops one page past the last slot, so
// it cannot overflow, and every page past the builds stays the same empty
// page (settings line and column line only).
TEST(Dialogue, PagingOffsetStopsPastLastSlot) {
    auto dots = [](int pages) {
        std::string s = "0 0 1\n";
        for (int p = 0; p < pages; p++) s += ".\n";
        return s;
    };
    const std::string one = talk(dots(1));
    const std::string page = talk(dots(2)).substr(one.size());  // an empty page and the prompt
    EXPECT_EQ(page.find(txt::no), std::string::npos);

    const int pages = 100000;
    const std::string got = talk(dots(pages));
    EXPECT_GE(t, num1);
    EXPECT_LE(t, num1 + 20);
    std::string want = one;
    for (int p = 1; p < pages; p++) want += page;
    EXPECT_TRUE(got == want);
}

// A word is kept up to a fixed length: one that fits reads as ever, a
// longer one is no number, however many of its digits are leading zeros.
TEST(Dialogue, LongWordsAreNoNumbers) {
    struct Row {
        size_t zeros;  // leading zeros of the answer 2 to the size question
        int asked;     // times the size question is printed
    };
    const Row rows[] = {{wordcap - 1, 1}, {wordcap, 2}, {10000, 2}};
    for (const Row& r : rows) {
        const std::string out = talk("0 0 " + std::string(r.zeros, '0') + "2 3\n");
        int asked = 0;
        for (size_t p = out.find(txt::size); p != std::string::npos; p = out.find(txt::size, p + 1)) asked++;
        EXPECT_EQ(asked, r.asked) << r.zeros << " zeros";
        EXPECT_EQ(num, r.asked == 1 ? 2 : 3) << r.zeros << " zeros";
    }
}
