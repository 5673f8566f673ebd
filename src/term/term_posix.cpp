// The console on POSIX systems: standard input and output as file
// descriptors, read and written with every error checked; a terminal in
// another encoding than GBK converted to and from; the screen cleared with
// VT100 escapes; a key awaited in the terminal's non-canonical mode, with
// the terminal restored whatever signal comes.
#include "term.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <poll.h>
#include <streambuf>
#include <termios.h>
#include <unistd.h>

#include "conv.h"
#ifdef KV_LIBEDIT
#include <clocale>
#include <langinfo.h>

#include "edit.h"
#endif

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

// Read what fd has, up to n bytes: the count, 0 at end of input, -1 after
// an error (recorded).
static ssize_t readsome(int fd, char* p, size_t n) {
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

// ===== streams =====

// Bytes to standard output, converted where the console wants another
// encoding. The boundary above buffers, so blocks pass straight through.
class outbuf : public sendbuf {
public:
    conv* cv = nullptr;  // GBK to the console's encoding, or none
    int bad = 0;         // the error of a descriptor that was closed at start
    bool hold = false;   // keep back what follows the last line end: the line editor's prompt
    std::string tail;    // what is kept back

    // Write s[0..n) out, or keep back its last line; false once anything has failed.
    bool send(const char* s, size_t n) override {
        if (!hold) return put(s, n);
        size_t k = n;  // bytes up to the last line end
        while (k && s[k - 1] != '\n') k--;
        if (!k) {
            tail.append(s, n);
            return tail.size() < 4096 || release();
        }
        bool ok = put(tail.data(), tail.size()) && put(s, k);
        tail.assign(s + k, n - k);
        return ok;
    }
    // Write out what was kept back.
    bool release() {
        bool ok = put(tail.data(), tail.size());
        tail.clear();
        return ok;
    }
    // Forget what was kept back: someone else has written it.
    void take() { tail.clear(); }

    bool put(const char* s, size_t n) {
        if (fault.what) return false;
        if (bad) {
            failed("write error", std::strerror(bad));
            return false;
        }
        if (!cv) return writeall(STDOUT_FILENO, s, n);
        tmp.clear();
        cv->put(s, n, tmp);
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
// another encoding. End of input, or an error, is final.
class inbuf : public std::streambuf {
public:
    conv* cv = nullptr;  // the console's encoding to GBK, or none
    int bad = 0;         // the error of a descriptor that was closed at start
    bool edit = false;   // lines come from the line editor (in UTF-8)
    ask a = ask::settings;  // the question the next line answers

protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            if (ended) return traits_type::eof();
            if (edit) {
                editor();
                continue;
            }
            ssize_t r;
            if (bad) {
                failed("read error", std::strerror(bad));
                r = -1;
            } else {
                r = readsome(STDIN_FILENO, raw, sizeof raw);
            }
            if (r < 0) {
                ended = true;
                return traits_type::eof();
            }
            if (!cv) {
                if (r == 0) ended = true;
                setg(raw, raw, raw + r);
                continue;
            }
            cooked.clear();
            if (r == 0) {
                ended = true;
                cv->end(cooked);
            } else {
                cv->put(raw, (size_t)r, cooked);
            }
            setg(cooked.data(), cooked.data(), cooked.data() + cooked.size());
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    void editor();

    char raw[1 << 16];
    std::string cooked;
    bool ended = false;
};

static outbuf ob;
static inbuf ib;
static conv ocv, icv;

// ===== terminal modes and signals =====
// While a key is awaited the terminal is in non-canonical mode without
// echo; while a line is edited, in the editor's mode. Any signal that would
// end the process first gives the terminal back; a stop gives it back for
// the shell, and the continue takes it again.

enum { plain = 0, keywait = 1, editing = 2 };
static volatile sig_atomic_t mode;     // what the terminal is taken for
static volatile sig_atomic_t changed;  // it differs from saved
static struct termios saved;           // the terminal as it was found
static struct termios keymode;         // the terminal while waiting for a key

static void leave() {
    if (changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    changed = 0;
}

static void enter() { changed = tcsetattr(STDIN_FILENO, TCSANOW, &keymode) == 0; }

// After a continue: the key wait takes the terminal again; the editor
// does so itself, and redraws its line.
static void resume() {
    if (mode == keywait && !changed) enter();
    if (mode == editing) changed = 1;
}

static void onsignal(int sig);

// The signals whose handlers the wait replaces, and what they were.
static struct sigaction prev[NSIG];
static bool hooked[NSIG];

// onsignal as a handler.
static struct sigaction ours() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onsignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    return sa;
}

// Take sig, unless it is ignored (nohup, trap '' INT) or handled already.
static void hook(int sig) {
    const struct sigaction sa = ours();
    if (sigaction(sig, nullptr, &prev[sig]) != 0 || prev[sig].sa_handler != SIG_DFL) return;
    hooked[sig] = sigaction(sig, &sa, nullptr) == 0;
}

static void unhook() {
    for (int s = 1; s < NSIG; s++)
        if (hooked[s]) {
            sigaction(s, &prev[s], nullptr);
            hooked[s] = false;
        }
}

// Signals that neither end nor stop the process by default, or that
// cannot be caught.
static bool harmless(int s) {
    return s == SIGKILL || s == SIGSTOP || s == SIGCHLD || s == SIGURG || s == SIGWINCH ||
           s == SIGTTIN || s == SIGTTOU || s == SIGCONT || s == SIGTSTP;
}

static void hookall() {
    for (int s = 1; s < NSIG; s++)
        if (!harmless(s)) hook(s);
    hook(SIGTSTP);
    hook(SIGCONT);
}

// Take sig's default action now, with the signal let through.
static void bydefault(int sig) {
    signal(sig, SIG_DFL);
    sigset_t m;
    sigemptyset(&m);
    sigaddset(&m, sig);
    sigprocmask(SIG_UNBLOCK, &m, nullptr);
    raise(sig);
}

static void onsignal(int sig) {
    int e = errno;
    if (sig == SIGCONT) {
        resume();
    } else if (sig == SIGTSTP) {
        leave();
        bydefault(SIGTSTP);  // stopped here until continued
        const struct sigaction sa = ours();
        sigaction(SIGTSTP, &sa, nullptr);
        resume();
    } else {
        leave();
        bydefault(sig);
    }
    errno = e;
}

// ===== key wait =====

// The press-any-key line, as the Windows command interpreter's "pause"
// writes it: 请按任意键继续. . .
static const char anykey[] = "\xc7\xeb\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xbc\xcc\xd0\xf8. . . ";

enum class keyenc { single, utf8, gbk };
static keyenc kenc = keyenc::single;  // how many bytes a typed character takes

// One byte of a key. ms < 0 waits as long as it takes; otherwise only
// that long for the rest of a key that has begun. 1 for a byte, 0 for
// none, -1 on an error (recorded).
static int keybyte(unsigned char& c, int ms) {
    if (ms >= 0) {
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        int r;
        while ((r = poll(&p, 1, ms)) < 0 && errno == EINTR) {
        }
        if (r <= 0) return 0;
    }
    ssize_t r = readsome(STDIN_FILENO, (char*)&c, 1);
    return r < 0 ? -1 : (int)r;
}

// Read exactly one key: a character, or a whole escape sequence. Whatever
// was typed after it stays in the terminal for the next question.
static void onekey() {
    const int more = 50;  // ms for the rest of a key's bytes
    unsigned char c, d;
    if (keybyte(c, -1) <= 0) return;
    if (c == 0x1b) {
        if (keybyte(d, more) <= 0) return;  // Escape alone
        if (d == '[') {                     // CSI: parameters, then a final byte
            for (int k = 0; k < 32; k++)
                if (keybyte(d, more) <= 0 || (d >= 0x40 && d <= 0x7e)) return;
        } else if (d == 'O') {              // SS3 and one byte
            keybyte(d, more);
        }
        return;
    }
    int rest = 0;
    if (kenc == keyenc::utf8) rest = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    if (kenc == keyenc::gbk && c >= 0x81 && c <= 0xfe) {
        if (keybyte(d, more) <= 0) return;
        if (d >= '0' && d <= '9') rest = 2;  // GB18030's four-byte form
    }
    while (rest-- > 0)
        if (keybyte(d, more) <= 0) return;
}

static void waitkey() {
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    keymode = saved;
    keymode.c_lflag &= ~(tcflag_t)(ICANON | ECHO | IEXTEN);
    keymode.c_iflag &= ~(tcflag_t)IXON;
    keymode.c_cc[VMIN] = 1;
    keymode.c_cc[VTIME] = 0;
    mode = keywait;
    hookall();
    enter();
    onekey();
    leave();
    mode = plain;
    unhook();
}

// ===== line editor =====

#ifdef KV_LIBEDIT
static conv pcv;  // GBK to UTF-8, for prompts and the words commands complete to

// A line from the editor, after the dialogue's own unfinished line as its
// prompt; converted to GBK for the dialogue.
void inbuf::editor() {
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {  // no terminal after all: plain reads
        edit = false;
        ob.hold = false;
        ob.release();
        return;
    }
    std::string p, line;
    pcv.put(ob.tail.data(), ob.tail.size(), p);
    ob.take();
    // The editor reads as if the terminal blocked, which it may not.
    int fl = fcntl(STDIN_FILENO, F_GETFL);
    if (fl >= 0 && (fl & O_NONBLOCK)) fcntl(STDIN_FILENO, F_SETFL, fl & ~O_NONBLOCK);
    mode = editing;
    changed = 1;
    hookall();
    bool got = editline(p, a, line);
    leave();
    mode = plain;
    unhook();
    if (fl >= 0 && (fl & O_NONBLOCK)) fcntl(STDIN_FILENO, F_SETFL, fl);
    cooked.clear();
    if (got) icv.put(line.data(), line.size(), cooked);
    else ended = true;
    setg(&cooked[0], &cooked[0], &cooked[0] + cooked.size());
}

// The editor takes a terminal in UTF-8 only, and works in LC_CTYPE's
// encoding: make that UTF-8 too, if a UTF-8 locale is installed.
static bool utf8ctype() {
    const char* cs = nl_langinfo(CODESET);
    if (cs && utf8name(cs)) return true;
    for (const char* l : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, l)) return true;
    return false;
}
#else
void inbuf::editor() { edit = false; }
#endif


// ===== the console =====

static bool conin, conout;  // standard input / output is a terminal
static bool dumb;           // the terminal takes no escape sequences

// A descriptor closed at start: its slot is filled, so that nothing opened
// later lands there, and its error is kept for its first use.
static int keepslot(int fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) return 0;
    int r = open("/dev/null", O_RDWR);
    if (r >= 0 && r != fd) close(r);
    return EBADF;
}

int termenc(const char* name) { return encname(name); }

bool termopen(std::istream*& in, std::ostream*& out, const char* enc) {
    ib.bad = keepslot(STDIN_FILENO);
    ob.bad = keepslot(STDOUT_FILENO);
    keepslot(STDERR_FILENO);
    conin = !ib.bad && isatty(STDIN_FILENO);
    conout = !ob.bad && isatty(STDOUT_FILENO);
    const char* term = std::getenv("TERM");
    dumb = !term || !*term || !std::strcmp(term, "dumb");
    // The encoding named applies to pipes and files too; the locale's
    // only to terminals, pipes and files carrying GBK.
    if (enc || conin || conout) {
        std::string cs = enc ? (gbkname(enc) ? "" : enc) : localecodeset();
        if (cs.empty()) kenc = keyenc::gbk;
        else if (utf8name(cs)) kenc = keyenc::utf8;
        if (!cs.empty() && (enc || conout) && ocv.open(cs.c_str(), "GBK")) ob.cv = &ocv;
        if (!cs.empty() && (enc || conin) && icv.open("GBK", cs.c_str())) ib.cv = &icv;
    }
#ifdef KV_LIBEDIT
    // Lines are edited on a terminal both ways, one that takes escape
    // sequences, in UTF-8.
    if (conin && conout && !dumb && kenc == keyenc::utf8 && ib.cv && ob.cv && utf8ctype() &&
        pcv.open("UTF-8", "GBK")) {
        ib.edit = true;
        ob.hold = true;
    }
#endif
    static std::istream is(&ib);
    static std::ostream os(&ob);
    in = &is;
    out = &os;
    return conin && conout;
}

void termask(ask a) { ib.a = a; }

void termwords(const std::vector<std::string_view>& w) {
#ifdef KV_LIBEDIT
    if (!ib.edit) return;
    std::vector<std::string> u;
    for (std::string_view g : w) {
        u.emplace_back();
        pcv.put(g.data(), g.size(), u.back());
    }
    editwords(u);
#else
    (void)w;
#endif
}

void termclear() {
    static const char home[] = "\x1b[H\x1b[2J";
    if (ob.release() && !dumb) ob.put(home, sizeof home - 1);
}

void termkey() {
    if (!ob.release() || !ob.put(anykey, sizeof anykey - 1)) return;
    waitkey();
    ob.put("\n", 1);
}

void termeof() {
    if (conout && ob.release()) ob.put("\n", 1);
}

void termclose() {
    leave();
    ob.close();
#ifdef KV_LIBEDIT
    editclose();
#endif
}
