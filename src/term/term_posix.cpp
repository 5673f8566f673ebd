// SPDX-License-Identifier: GPL-3.0-or-later
// The console on POSIX systems: standard input and output as file
// descriptors, read and written with every error checked; a terminal in
// another encoding than GBK converted to and from; the screen cleared with
// VT100 escapes. Terminal modes, signals and the key wait are in
// tty_posix.cpp, the line editor in edit.cpp.
#include "term/term.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <poll.h>
#include <streambuf>
#include <unistd.h>

#include "term/conv.h"
#include "term/edit.h"
#include "term/enc.h"
#include "term/tty_posix.h"

// ===== descriptors =====

// Wait until fd can be read (POLLIN) or written (POLLOUT): a descriptor
// in non-blocking mode says EAGAIN instead of waiting itself.
static void await(int fd, short ev) {
    struct pollfd p = {fd, ev, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

// Write all of p[0..n) to fd; false, with the fault recorded, if it fails.
static bool writeall(int fd, const char* p, size_t n) {
    while (n) {
        ssize_t r = write(fd, p, n);
        if (r > 0) {
            p += r;
            n -= (size_t)r;
        } else if (r < 0 && errno == EINTR) {
        } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            await(fd, POLLOUT);
        } else {
            failed("write error", std::strerror(r < 0 ? errno : EIO));
            return false;
        }
    }
    return true;
}

ssize_t readsome(int fd, char* p, size_t n) {
    for (;;) {
        ssize_t r = read(fd, p, n);
        if (r >= 0) return r;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            await(fd, POLLIN);
            continue;
        }
        failed("read error", std::strerror(errno));
        return -1;
    }
}

// A descriptor closed at start gets /dev/null opened the other way: nothing
// opened later lands in its slot, and using it fails with EBADF, as it
// would have closed.
static void fillslot(int fd, int flags) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) return;
    int r = open("/dev/null", flags);
    if (r >= 0 && r != fd) close(r);
}

// ===== streams =====

// Bytes to standard output, converted where the console wants another
// encoding. The boundary above buffers, so blocks pass straight through.
class outbuf : public sendbuf {
public:
    conv* cv = nullptr;  // GBK to the console's encoding, or none
    bool hold = false;   // keep back what follows the last line end: the line editor's prompt
    std::string tail;    // what is kept back

    // Write s[0..n) out, or keep back its last line; false once anything has failed.
    bool send(const char* s, size_t n) override {
        if (!hold) return write(s, n);
        size_t k = n;  // bytes up to the last line end
        while (k && s[k - 1] != '\n') k--;
        if (!k) {
            tail.append(s, n);
            return tail.size() < 4096 || release();
        }
        bool ok = write(tail.data(), tail.size()) && write(s, k);
        tail.assign(s + k, n - k);
        return ok;
    }
    // Write out what was kept back.
    bool release() {
        bool ok = write(tail.data(), tail.size());
        tail.clear();
        return ok;
    }
    // Converted to the console's encoding, to standard output.
    bool write(const char* s, size_t n) {
        if (fault.what) return false;
        if (tt.out) ttyfore(STDOUT_FILENO);  // nothing onto a shell's lines from the background
        if (!cv) return writeall(STDOUT_FILENO, s, n);
        tmp.clear();
        cv->feed(s, n, tmp);
        return writeall(STDOUT_FILENO, tmp.data(), tmp.size());
    }
    // Whatever is held: an incomplete character goes out as '?'.
    void close() {
        release();
        if (!cv || fault.what) return;
        tmp.clear();
        cv->end(tmp);
        writeall(STDOUT_FILENO, tmp.data(), tmp.size());
    }

private:
    std::string tmp;
};

// Bytes from standard input, converted to GBK where the console types
// another encoding; on a terminal that edits lines, a line at a time from
// the editor. End of input, or an error, is final.
class inbuf : public std::streambuf {
public:
    conv* cv = nullptr;     // the console's encoding to GBK, or none
    bool edit = false;      // lines come from the line editor
    ask a = ask::value;     // the question the next line answers

protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            if (ended) return traits_type::eof();
            ssize_t r;
            if (edit) {
                r = editor();
            } else {
                r = ttyread(raw, sizeof raw);
                line = raw;
            }
            if (r < 0) {
                ended = true;
                return traits_type::eof();
            }
            if (!cv) {
                if (r == 0) ended = true;
                setg(line, line, line + r);
                continue;
            }
            cooked.clear();
            if (r == 0) {
                ended = true;
                cv->end(cooked);
            } else {
                cv->feed(line, (size_t)r, cooked);
            }
            setg(&cooked[0], &cooked[0], &cooked[0] + cooked.size());
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    ssize_t editor();

    char raw[1 << 16];
    char* line = raw;     // what was read: raw, or the edited line
    std::string edited;   // the edited line, in the terminal's encoding
    std::string cooked;   // what was read, in GBK
    bool ended = false;
};

static outbuf ob;
static inbuf ib;
static conv ocv, icv;  // GBK to the console's encoding, and back

// A line from the editor, after the dialogue's own unfinished line as its
// prompt: its length, or 0 at the end of input.
ssize_t inbuf::editor() {
    std::string prompt;
    prompt.swap(ob.tail);
    // The editor reads as if the terminal blocked, which it may not.
    int fl = fcntl(STDIN_FILENO, F_GETFL);
    if (fl >= 0 && (fl & O_NONBLOCK)) fcntl(STDIN_FILENO, F_SETFL, fl & ~O_NONBLOCK);
    bool got = editline(prompt, a, edited);
    if (fl >= 0 && (fl & O_NONBLOCK)) fcntl(STDIN_FILENO, F_SETFL, fl);
    line = &edited[0];
    return got ? (ssize_t)edited.size() : 0;
}

// ===== the console =====

bool termopen(std::istream*& in, std::ostream*& out, const char* enc, const std::vector<std::string>& words) {
    fillslot(STDIN_FILENO, O_WRONLY);
    fillslot(STDOUT_FILENO, O_RDONLY);
    fillslot(STDERR_FILENO, O_RDONLY);
    tt.in = isatty(STDIN_FILENO);
    tt.out = isatty(STDOUT_FILENO);
    const char* term = std::getenv("TERM");
    tt.dumb = !term || !*term || !std::strcmp(term, "dumb");
    // The encoding named applies to pipes and files too; the locale's
    // only to terminals, pipes and files carrying GBK.
    std::string cs = "UTF-8";  // the console's encoding: an iconv name, or "" for GBK's kin
    if (enc || tt.in || tt.out) {
        cs = enc ? (gbkname(enc) ? "" : enc) : localecodeset();
        if (cs.empty()) tt.kenc = keyenc::gbk;
        else if (utf8name(cs)) tt.kenc = keyenc::utf8;
        if (!cs.empty() && (enc || tt.out) && ocv.open(cs.c_str(), "GBK")) ob.cv = &ocv;
        if (!cs.empty() && (enc || tt.in) && icv.open("GBK", cs.c_str())) ib.cv = &icv;
    }
    if (tt.in && tt.out) ttyhandlers();
    // Lines are edited on a terminal both ways, one that takes escape
    // sequences, in an encoding the console converts (or GBK's kin, which
    // it needs not). Between lines the terminal stays taken, echo
    // off: keys typed while the program writes wait for the editor, which
    // shows them on the next line.
    if (tt.in && tt.out && !tt.dumb && (cs.empty() || (ib.cv && ob.cv)) && editable(words, cs)) {
        ib.edit = true;
        ob.hold = true;
        tt.quiet = true;
    }
    static std::istream is(&ib);
    static std::ostream os(&ob);
    in = &is;
    out = &os;
    return tt.in && tt.out;
}

void termask(ask a) { ib.a = a; }

void termclear() {
    static const char home[] = "\x1b[H\x1b[2J";
    if (ob.release() && !tt.dumb) ob.write(home, sizeof home - 1);
}

// The press-any-key line, as the Windows command interpreter's "pause"
// writes it: 请按任意键继续. . .
static const char keyline[] = "\xc7\xeb\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xbc\xcc\xd0\xf8. . . ";

// The line again after a stop: the shell has written its own meanwhile.
void termkey() {
    if (!ob.release()) return;
    do
        if (!ob.write(keyline, sizeof keyline - 1)) return;
    while (!ttykey());
    ob.write("\n", 1);
}

void termeof() {
    if (tt.out && ob.release()) ob.write("\n", 1);
}

void termclose() {
    ttyleave();
    ob.close();
    editclose();
}
