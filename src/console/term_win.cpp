// The console on Windows. The console itself takes and gives UTF-16
// whatever its code page, so converting from and to code page 936 at the
// boundary makes Chinese readable on any of them. Redirected streams carry
// the GBK bytes as they are. Clearing and key waits are the command
// interpreter's own "cls" and "pause". Every read and write is checked.
#include "term.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <streambuf>
#include <windows.h>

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

// ===== streams =====

// Bytes to standard output: to a console as UTF-16 from code page 936,
// elsewhere as they are.
class outbuf : public std::streambuf {
public:
    HANDLE h = nullptr;
    bool console = false;

    bool send(const char* s, size_t n) {
        if (fault.what) return false;
        if (!valid(h)) {
            failed("write error", syserr(ERROR_INVALID_HANDLE));
            return false;
        }
        return console ? wide(s, n) : bytes(s, n);
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return send(s, (size_t)n) ? n : 0;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        char ch = (char)c;
        return send(&ch, 1) ? c : traits_type::eof();
    }

private:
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

    // Whole characters only: a lead byte at the end of one write waits for
    // its second byte in the next.
    bool wide(const char* s, size_t len) {
        size_t done = 0;
        while (done < len) {
            char b[4002];
            size_t k = 0;
            // The byte after a held lead byte is its second, whatever its value.
            if (lead) {
                b[k++] = lead;
                b[k++] = s[done++];
                lead = 0;
            }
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
            for (int at = 0; at < n;) {
                DWORD put = 0;
                if (!WriteConsoleW(h, w + at, (DWORD)(n - at), &put, nullptr)) {
                    failed("write error", syserr(GetLastError()));
                    return false;
                }
                at += (int)put;
            }
        }
        return true;
    }

    char lead = 0;  // first byte of a character whose second is still to come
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
                setg(buf, buf, buf + got);
            }
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    char buf[1 << 16];
    bool ended = false;
};

static outbuf ob;
static inbuf ib;

// ===== the console =====

bool termopen(std::istream*& in, std::ostream*& out) {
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
void termeof() {}
void termclose() {}
