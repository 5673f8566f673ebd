// SPDX-License-Identifier: GPL-3.0-or-later
// The console on Windows. The console itself takes and gives UTF-16
// whatever its code page, so converting from and to code page 936 at the
// boundary makes Chinese readable on any of them. Redirected streams carry
// the GBK bytes as they are, or in the code page that --encoding names.
// Clearing and key waits are the command
// interpreter's own "cls" and "pause". Every read and write is checked.
#include "term/term.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>
#include <windows.h>

#include "term/enc.h"

// ===== errors =====

// The system's text for error e, without its line end and final period.
static std::string syserr(DWORD e) {
    char b[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, e, 0,
                             b, sizeof b, nullptr);
    std::string s(b, n);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    if (s.empty()) s = "error " + std::to_string(e);
    return s;
}

static bool valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

static bool isconsole(HANDLE h) {
    DWORD mode;
    return valid(h) && GetConsoleMode(h, &mode);
}

// ===== code pages =====
// Redirected streams in another encoding go through UTF-16: from code page
// 936 to the named one on the way out, and back on the way in.

static UINT cp;  // the code page of redirected streams; 0 for GBK as it is

// Bytes at the end of s[0..n) that begin a character not complete yet, in
// code page c (GBK is 936).
static size_t partial(UINT c, const char* s, size_t n) {
    if (c == CP_UTF8) {
        for (size_t k = 1; k <= 3 && k <= n; k++) {
            unsigned char b = (unsigned char)s[n - k];
            if ((b & 0xc0) == 0x80) continue;
            size_t len = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
            return len > k ? k : 0;
        }
        return 0;
    }
    size_t at = 0;
    while (at < n) at += IsDBCSLeadByteEx(c, (BYTE)s[at]) ? 2 : 1;
    return at > n ? 1 : 0;
}

// s[0..n), in code page c, as UTF-16: the console's own text, and the
// way between two code pages.
static std::wstring widen(UINT c, const char* s, size_t n) {
    if (!n) return std::wstring();
    int wn = MultiByteToWideChar(c, 0, s, (int)n, nullptr, 0);
    std::wstring w((size_t)wn, L'\0');
    MultiByteToWideChar(c, 0, s, (int)n, &w[0], wn);
    return w;
}

// Convert s[0..n) from code page from to code page to; what to lacks
// becomes '?'.
static std::string recode(UINT from, UINT to, const char* s, size_t n) {
    std::string r;
    if (!n) return r;
    std::wstring w = widen(from, s, n);
    int wn = (int)w.size();
    // No "best fit": a character the code page lacks is '?', not a look-alike.
    const char* q = to == CP_UTF8 ? nullptr : "?";
    DWORD f = to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int bn = WideCharToMultiByte(to, f, w.data(), wn, nullptr, 0, q, nullptr);
    r.resize((size_t)bn);
    WideCharToMultiByte(to, f, w.data(), wn, &r[0], bn, q, nullptr);
    return r;
}

// The code page an encoding name stands for: 0 for GBK as it is, -1 for
// none the system has.
static long pagefor(const char* name) {
    std::string n = encnorm(name);
    if (gbkname(n)) return 0;
    if (n == "UTF8") return CP_UTF8;
    if (n == "BIG5" || n == "CP950") return 950;
    if (n == "ISO88591" || n == "LATIN1") return 28591;
    const char* digits = nullptr;
    if (n.rfind("CP", 0) == 0) digits = n.c_str() + 2;
    if (n.rfind("WINDOWS", 0) == 0) digits = n.c_str() + 7;
    if (!digits || !*digits || std::strspn(digits, "0123456789") != std::strlen(digits)) return -1;
    long c = std::strtol(digits, nullptr, 10);
    if (c <= 0 || c > 65535 || !IsValidCodePage((UINT)c)) return -1;
    return c;
}

bool syshas(const char* name) { return pagefor(name) > 0; }

bool sysrecode(const char* name, bool out, const std::string& s, std::string& r) {
    long c = pagefor(name);
    if (c <= 0) return false;
    r = out ? recode(936, (UINT)c, s.data(), s.size()) : recode((UINT)c, 936, s.data(), s.size());
    return true;
}

// ===== streams =====

// Bytes to standard output: to a console as UTF-16 from code page 936,
// elsewhere as they are.
class outbuf : public sendbuf {
public:
    HANDLE h = nullptr;
    bool console = false;

    bool send(const char* s, size_t n) override {
        if (fault.what) return false;
        if (!valid(h)) {
            failed("write error", syserr(ERROR_INVALID_HANDLE));
            return false;
        }
        if (!console && !cp) return bytes(s, n);
        // Whole characters only: a lead byte at the end of one write waits
        // for its second byte in the next.
        held.append(s, n);
        size_t whole = held.size() - partial(936, held.data(), held.size());
        bool ok = out(held.data(), whole);
        held.erase(0, whole);
        return ok;
    }
    // Whatever is held: an incomplete character goes out as '?'.
    void close() {
        if (!held.empty() && !fault.what) out("?", 1);
        held.clear();
    }

private:
    // Whole GBK characters to the console as UTF-16, to a redirected
    // stream in its code page.
    bool out(const char* s, size_t n) {
        if (!console) {
            std::string r = recode(936, cp, s, n);
            return bytes(r.data(), r.size());
        }
        std::wstring w = widen(936, s, n);
        for (size_t at = 0; at < w.size();) {
            DWORD put = 0;
            DWORD c = (DWORD)std::min<size_t>(w.size() - at, 8192);  // what any console takes at once
            if (!WriteConsoleW(h, w.data() + at, c, &put, nullptr)) {
                failed("write error", syserr(GetLastError()));
                return false;
            }
            at += put;
        }
        return true;
    }

    bool bytes(const char* s, size_t n) {
        while (n) {
            DWORD put = 0;
            DWORD c = n > (1u << 30) ? (1u << 30) : (DWORD)n;
            if (!WriteFile(h, s, c, &put, nullptr)) {
                failed("write error", syserr(GetLastError()));
                return false;
            }
            s += put;
            n -= put;
        }
        return true;
    }

    std::string held;  // the start of a character whose rest is still to come
};

// Bytes from standard input: typed at a console as UTF-16 and converted to
// code page 936, elsewhere as they are. End of input, or an error, is final.
class inbuf : public std::streambuf {
public:
    HANDLE h = nullptr;
    bool console = false;

protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            if (ended) return traits_type::eof();
            if (!valid(h)) {
                failed("read error", syserr(ERROR_INVALID_HANDLE));
                ended = true;
                continue;
            }
            if (console) {
                wchar_t w[1024];
                DWORD got = 0;
                if (!ReadConsoleW(h, w, 1024, &got, nullptr)) {
                    failed("read error", syserr(GetLastError()));
                    ended = true;
                    continue;
                }
                // A typed Ctrl-Z ends the input, as it does for any console program.
                if (got == 0 || w[0] == 26) {
                    ended = true;
                    continue;
                }
                int n = WideCharToMultiByte(936, 0, w, (int)got, buf, sizeof buf, "?", nullptr);
                setg(buf, buf, buf + (n > 0 ? n : 0));
            } else {
                DWORD got = 0;
                if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
                    DWORD e = GetLastError();
                    // The writing end of a pipe closed: the end of the input.
                    if (e != ERROR_BROKEN_PIPE && e != ERROR_HANDLE_EOF) failed("read error", syserr(e));
                    ended = true;
                    continue;
                }
                if (got == 0) ended = true;
                if (!cp) {
                    setg(buf, buf, buf + got);
                    continue;
                }
                held.append(buf, got);
                size_t keep = got ? partial(cp, held.data(), held.size()) : 0;
                cooked = recode(cp, 936, held.data(), held.size() - keep);
                if (!got && !held.empty() && cooked.empty()) cooked = "?";
                held.erase(0, held.size() - keep);
                setg(&cooked[0], &cooked[0], &cooked[0] + cooked.size());
            }
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    char buf[1 << 16];
    bool ended = false;
    std::string held;    // the start of a character still to come, in cp
    std::string cooked;  // converted to GBK
};

static outbuf ob;
static inbuf ib;

// ===== the console =====

// The console's own line input completes nothing: words go unused.
bool termopen(std::istream*& in, std::ostream*& out, const char* enc, const std::vector<std::string>&) {
    cp = enc ? (UINT)pagefor(enc) : 0;
    ib.h = GetStdHandle(STD_INPUT_HANDLE);
    ob.h = GetStdHandle(STD_OUTPUT_HANDLE);
    ib.console = isconsole(ib.h);
    ob.console = isconsole(ob.h);
    static std::istream is(&ib);
    static std::ostream os(&ob);
    in = &is;
    out = &os;
    return ib.console && ob.console;
}

// The command interpreter's own commands, run as fixed strings.
void termclear() { std::system("cls"); }
void termkey() { std::system("pause"); }
// The console ends its own line when Ctrl-Z and Enter are typed; input
// from elsewhere ending leaves the question's line to be ended here.
void termeof() {
    if (ob.console && !ib.console) ob.send("\n", 1);
}
// The console's own line input keeps a history; it completes nothing.
void termask(ask) {}
void termclose() { ob.close(); }
