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
    void put(const char* s, size_t n, std::string& out);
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

// Whether the console can speak the encoding named: 0 yes; 1 iconv knows
// no such encoding; 2 it isn't one the dialogue can go through, as it
// changes ASCII (UTF-16, UTF-32, EBCDIC) or keeps a shift state (ISO-2022).
int encname(const char* name);

// True for the names of encodings whose bytes the program's own are:
// GBK and the encodings that include it or that it includes.
bool gbkname(const std::string& cs);
bool utf8name(const std::string& cs);
