// SPDX-License-Identifier: GPL-3.0-or-later
// Character conversion at the console boundary (POSIX, through iconv), and
// the choice of the console's encoding from the locale.
#pragma once
#include <cstddef>
#include <string>

// Converts a byte stream from one encoding to another, piece by piece as it
// arrives, with the same result however it is cut into pieces: a character
// split between pieces waits for its end. A character the target lacks
// becomes '?'; so does each byte that starts no character of the source,
// which never takes a following byte with it.
class conv {
public:
    conv() = default;
    conv(const conv&) = delete;
    conv& operator=(const conv&) = delete;
    ~conv();

    // Convert from `from` into `to`; false if iconv knows either not.
    bool open(const char* to, const char* from);
    // Convert s[0..n) after whatever was held back; append the result to out.
    void feed(const char* s, size_t n, std::string& out);
    // The input has ended: a character still incomplete becomes '?'.
    void end(std::string& out);

private:
    void run(std::string& out, bool last);

    void* cd = nullptr;     // from -> to
    void* probe = nullptr;  // from -> UTF-32: tells a whole character the target lacks from a bad byte
    std::string held;       // bytes not converted yet
};

// The console's encoding by the locale: the first non-empty of LC_ALL,
// LC_CTYPE and LANG. "" means GBK-compatible bytes, which pass unconverted;
// otherwise an iconv name. Sets LC_CTYPE (only) as the locale names it,
// where that locale is installed.
std::string localecodeset();
