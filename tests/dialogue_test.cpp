// The whole dialogue driven in-process over string streams: each recorded
// dialogue must give the same bytes as the program run over a pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "con.h"
#include "dialogue.h"
#include "model.h"

namespace fs = std::filesystem;

static std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(Dialogue, InProcessMatchesTranscripts) {
    int seen = 0;
    for (auto& e : fs::directory_iterator(KV_TRANSCRIPTS)) {
        fs::path want = e.path();
        if (want.extension() != ".out") continue;
        std::istringstream in(slurp(fs::path(want).replace_extension(".in")));
        std::ostringstream out;
        reset();
        conbind(in, out);
        EXPECT_EQ(loop(), 0);
        conclose();
        EXPECT_TRUE(out.str() == slurp(want)) << want.filename();
        seen++;
    }
    EXPECT_GT(seen, 0);
}
