#include "term.h"

#include <cstring>
#include <iostream>
#include <streambuf>

#include "text.h"

#ifdef _WIN32
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

#ifndef _WIN32

// ===== encoding (POSIX) =====
// A terminal in a UTF-8 locale gets UTF-8 written to it and typed at it;
// inside, everything stays GBK. xbuf converts one direction over one file
// descriptor, a character never split: an incomplete tail waits for the
// bytes that complete it. What cannot be converted becomes '?', so an
// unknown character shows as such and makes a word that matches nothing.

class xbuf : public std::streambuf {
public:
    xbuf(int fd, iconv_t cd, bool gbkin) : fd(fd), cd(cd), gbkin(gbkin) {}

protected:
    // Input: read what the terminal has, convert it, hand it out.
    int_type underflow() override {
        while (gptr() == egptr()) {
            ssize_t r = read(fd, raw + rn, sizeof raw - rn);
            if (r <= 0) {
                if (r < 0 && errno == EINTR) continue;
                if (rn == 0) return traits_type::eof();
                rn = 0;  // a broken character at the very end
                cooked[0] = '?';
                setg(cooked, cooked, cooked + 1);
                break;
            }
            rn += (size_t)r;
            size_t n = convert(raw, rn, cooked, sizeof cooked, false);
            setg(cooked, cooked, cooked + n);
        }
        return traits_type::to_int_type(*gptr());
    }

    // Output: everything is written in one go at sync; the boundary above
    // already buffers, so pass whole blocks straight through.
    std::streamsize xsputn(const char* s, std::streamsize len) override {
        std::streamsize done = 0;
        while (done < len) {
            size_t c = sizeof raw - rn;
            if ((std::streamsize)c > len - done) c = (size_t)(len - done);
            std::memcpy(raw + rn, s + done, c);
            rn += c;
            done += (std::streamsize)c;
            drain(false);
        }
        return len;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
        char ch = (char)c;
        xsputn(&ch, 1);
        return c;
    }
    int sync() override {
        drain(false);
        return 0;
    }

public:
    // Write out what is left, an incomplete character included (as '?').
    void close() {
        if (!gbkin) drain(true);
    }

private:
    // Convert raw[0..rn) into dst, keeping an incomplete tail in raw;
    // with last, the tail is given up as '?'.
    size_t convert(char* src, size_t& rn, char* dst, size_t cap, bool last) {
        char* in = src;
        size_t inl = rn;
        char* o = dst;
        size_t ol = cap;
        while (inl && ol > 8) {
            if (iconv(cd, &in, &inl, &o, &ol) != (size_t)-1) break;
            if (errno == E2BIG) break;
            if (errno == EINVAL && !last) break;
            *o++ = '?';
            ol--;
            size_t skip = errno == EINVAL ? inl : charlen((unsigned char)*in, inl);
            in += skip;
            inl -= skip;
        }
        std::memmove(src, in, inl);
        rn = inl;
        return (size_t)(o - dst);
    }

    // Bytes of the character that starts with c, in the source encoding.
    size_t charlen(unsigned char c, size_t avail) const {
        size_t n = 1;
        if (!gbkin) n = c >= 0x81 && c <= 0xfe ? 2 : 1;
        else if (c >= 0xf0) n = 4;
        else if (c >= 0xe0) n = 3;
        else if (c >= 0xc0) n = 2;
        return n < avail ? n : avail;
    }

    void drain(bool last) {
        for (;;) {
            size_t before = rn;
            size_t n = convert(raw, rn, cooked, sizeof cooked, last);
            for (size_t w = 0; w < n;) {
                ssize_t r = write(fd, cooked + w, n - w);
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) return;
                w += (size_t)r;
            }
            if (rn == 0 || rn == before) return;
        }
    }

    int fd;
    iconv_t cd;
    bool gbkin;            // converts what is typed into GBK
    char raw[1 << 14];     // not yet converted
    size_t rn = 0;
    char cooked[1 << 15];  // converted
};

static bool utf8locale() {
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    return cs && (!std::strcmp(cs, "UTF-8") || !std::strcmp(cs, "utf8"));
}

static iconv_t open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1 && !std::strcmp(from, "GBK")) cd = iconv_open(to, "CP936");
    if (cd == (iconv_t)-1 && !std::strcmp(to, "GBK")) cd = iconv_open("CP936", from);
    return cd;
}

static xbuf* xin;
static xbuf* xout;

// ===== key wait (POSIX) =====

static struct termios saved;  // the terminal as the key wait found it
static bool raw;              // the terminal is in key-wait mode

static void restore() {
    if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    raw = false;
}

static void onsignal(int sig) {
    restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Wait for one key: no echo, no line editing; a key that sends several
// bytes (arrows, function keys, a character from an input method) is
// taken whole, and Ctrl-C ends the program with the terminal restored.
static void waitkey() {
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    struct termios r = saved;
    r.c_lflag &= ~(tcflag_t)(ICANON | ECHO | ISIG | IEXTEN);
    r.c_iflag &= ~(tcflag_t)(IXON | ICRNL);
    r.c_cc[VMIN] = 1;
    r.c_cc[VTIME] = 0;
    void (*prev[3])(int);
    const int sigs[3] = {SIGTERM, SIGHUP, SIGQUIT};
    for (int s = 0; s < 3; s++) prev[s] = std::signal(sigs[s], onsignal);
    raw = tcsetattr(STDIN_FILENO, TCSANOW, &r) == 0;

    unsigned char b[64];
    ssize_t got;
    do got = read(STDIN_FILENO, b, sizeof b);
    while (got < 0 && errno == EINTR);
    bool intr = got > 0 && std::memchr(b, 3, (size_t)got);
    // The rest of the key's bytes follow within moments.
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    while (got > 0 && !intr && poll(&p, 1, 30) > 0 && (p.revents & POLLIN)) {
        ssize_t more = read(STDIN_FILENO, b, sizeof b);
        if (more <= 0) break;
        intr = std::memchr(b, 3, (size_t)more) != nullptr;
    }
    restore();
    for (int s = 0; s < 3; s++) std::signal(sigs[s], prev[s]);
    if (intr) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
}

static bool conin, conout;  // standard input / output is a terminal

bool termopen(std::istream*& in, std::ostream*& out) {
    std::ios::sync_with_stdio(false);
    in = &std::cin;
    out = &std::cout;
    conin = isatty(STDIN_FILENO);
    conout = isatty(STDOUT_FILENO);
    if ((conin || conout) && utf8locale()) {
        if (conout) {
            iconv_t cd = open("UTF-8", "GBK");
            if (cd != (iconv_t)-1) out = new std::ostream(xout = new xbuf(STDOUT_FILENO, cd, false));
        }
        if (conin) {
            iconv_t cd = open("GBK", "UTF-8");
            if (cd != (iconv_t)-1) in = new std::istream(xin = new xbuf(STDIN_FILENO, cd, true));
        }
    }
    return conin && conout;
}

void termclear() {
    static const char home[] = "\x1b[H\x1b[2J";
    std::cout.flush();
    if (write(STDOUT_FILENO, home, sizeof home - 1) < 0) return;
}

static void say(std::string_view s) {
    if (xout) {
        xout->sputn(s.data(), (std::streamsize)s.size());
        xout->pubsync();
    } else {
        std::cout.write(s.data(), (std::streamsize)s.size());
        std::cout.flush();
    }
}

void termkey() {
    say(txt::anykey);
    say(" ");
    waitkey();
    say("\n");
}

void termeof() { say("\n"); }

void termclose() {
    restore();
    if (xout) xout->close();
    std::cout.flush();
}

#else

// ===== Windows console =====
// The console takes and gives UTF-16 whatever its code page; converting
// from and to code page 936 at the boundary makes Chinese readable on any
// of them. Redirected streams stay raw GBK.

class wbuf : public std::streambuf {
public:
    explicit wbuf(HANDLE h) : h(h) {}

protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            wchar_t w[1024];
            DWORD got = 0;
            if (!ReadConsoleW(h, w, 1024, &got, nullptr) || got == 0) return traits_type::eof();
            // A typed Ctrl-Z ends the input, as it does for any console program.
            if (w[0] == 26) return traits_type::eof();
            int n = WideCharToMultiByte(936, 0, w, (int)got, buf, sizeof buf, "?", nullptr);
            setg(buf, buf, buf + (n > 0 ? n : 0));
        }
        return traits_type::to_int_type(*gptr());
    }
    // Convert whole characters only: a lead byte at the end of one write
    // waits for its second byte in the next.
    std::streamsize xsputn(const char* s, std::streamsize len) override {
        std::streamsize done = 0;
        while (done < len) {
            char b[4002];
            size_t k = 0;
            if (lead) b[k++] = lead;
            lead = 0;
            while (k < 4000 && done < len) {
                unsigned char c = (unsigned char)s[done];
                if (c >= 0x81 && c <= 0xfe) {
                    if (done + 1 == len) {
                        lead = (char)c;
                        done++;
                        break;
                    }
                    b[k++] = s[done++];
                }
                b[k++] = s[done++];
            }
            wchar_t w[4002];
            int n = MultiByteToWideChar(936, 0, b, (int)k, w, 4002);
            DWORD put = 0;
            if (n > 0) WriteConsoleW(h, w, (DWORD)n, &put, nullptr);
        }
        return len;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
        char ch = (char)c;
        xsputn(&ch, 1);
        return c;
    }

private:
    HANDLE h;
    char buf[4096];
    char lead = 0;  // first byte of a character whose second is still to come
};

static bool isconsole(HANDLE h) {
    DWORD mode;
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

bool termopen(std::istream*& in, std::ostream*& out) {
    std::ios::sync_with_stdio(false);
    in = &std::cin;
    out = &std::cout;
    HANDLE hi = GetStdHandle(STD_INPUT_HANDLE), ho = GetStdHandle(STD_OUTPUT_HANDLE);
    bool ci = isconsole(hi), co = isconsole(ho);
    // Pipes and files carry the GBK bytes as they are: the C runtime's text
    // mode would write CR LF for every line end and stop reading at ^Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    if (co) out = new std::ostream(new wbuf(ho));
    if (ci) in = new std::istream(new wbuf(hi));
    return ci && co;
}

// The command interpreter's own commands, run as fixed strings.
void termclear() {
    std::cout.flush();
    std::system("cls");
}
void termkey() {
    std::cout.flush();
    std::system("pause");
}
void termeof() {}
void termclose() { std::cout.flush(); }

#endif
