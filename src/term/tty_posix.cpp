// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal modes, signals and the key wait on POSIX systems. While a key
// is awaited the terminal is in non-canonical mode without echo; while a
// line is edited, in the editor's mode, with the editor's escape modes on
// (bracketed paste). Any signal that would end the process first gives the
// terminal back; a stop gives it back for the shell, and the continue
// takes it again.
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "term/tty_posix.h"

ttystate tt;

// ===== terminal modes =====
// Handlers call what is marked so: only calls safe there.

// Write the escapes s to the terminal, as far as it takes them (handlers).
static void put(const char* s) {
    size_t n = std::strlen(s);
    while (n) {
        ssize_t r = write(STDOUT_FILENO, s, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return;
        s += r;
        n -= (size_t)r;
    }
}

static bool same(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Whether the program's process group has the terminal (handlers).
static bool foreground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Give the terminal back as found, for now (handlers). Also from a process
// group that has lost the terminal, as when a wrapper script died of the
// same Ctrl-\ and the shell took the terminal: SIGTTOU blocked lets the
// restore through rather than stop the program or fail with EIO. Out of
// the foreground only while the terminal is still as the program set it:
// the shell's own modes stay.
static void giveback() {
    if (!tt.changed) return;
    sigset_t m, old;
    sigemptyset(&m);
    sigaddset(&m, SIGTTOU);
    sigprocmask(SIG_BLOCK, &m, &old);
    struct termios now;
    if (foreground() || (tcgetattr(STDIN_FILENO, &now) == 0 && same(now, tt.taken))) {
        if (tt.modes) put(tt.off);
        tcsetattr(STDIN_FILENO, TCSANOW, &tt.found);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    tt.changed = 0;
}

// The terminal's modes as a shell hands back the foreground, after a
// continue: the terminal's own from now on, unless they are still the
// program's (a stop that gave nothing back, as SIGSTOP's). The program's
// modes follow them: what it changed from the modes found, changed from
// these (handlers).
static void reread() {
    struct termios now;
    if (!tt.held || !foreground() || tcgetattr(STDIN_FILENO, &now) != 0 || same(now, tt.taken)) return;
    struct termios& f = tt.found;
    struct termios& t = tt.taken;
    t.c_iflag = (now.c_iflag & ~(f.c_iflag ^ t.c_iflag)) | (t.c_iflag & (f.c_iflag ^ t.c_iflag));
    t.c_oflag = (now.c_oflag & ~(f.c_oflag ^ t.c_oflag)) | (t.c_oflag & (f.c_oflag ^ t.c_oflag));
    t.c_cflag = (now.c_cflag & ~(f.c_cflag ^ t.c_cflag)) | (t.c_cflag & (f.c_cflag ^ t.c_cflag));
    t.c_lflag = (now.c_lflag & ~(f.c_lflag ^ t.c_lflag)) | (t.c_lflag & (f.c_lflag ^ t.c_lflag));
    for (size_t i = 0; i < sizeof t.c_cc; i++)
        if (t.c_cc[i] == f.c_cc[i]) t.c_cc[i] = now.c_cc[i];
    cfsetispeed(&t, cfgetispeed(&now));
    cfsetospeed(&t, cfgetospeed(&now));
    f = now;
}

// Take the terminal again after a stop, if the program has it (handlers).
static void retake() {
    if (!tt.held || !foreground()) return;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &tt.taken) == 0) tt.changed = 1;
    if (tt.modes) put(tt.on);
}

void ttyfore(int fd) {
    for (;;) {
        pid_t g = tcgetpgrp(fd);
        if (g < 0 || g == getpgrp()) return;
        sig_atomic_t c = tt.conts;
        kill(0, SIGTTOU);  // stopped here, if anything can stop it
        if (tt.conts == c) return;
    }
}

bool ttyhold() {
    if (tt.held) return true;
    ttyfore(STDIN_FILENO);  // a shell's own modes are none of the terminal's
    if (tcgetattr(STDIN_FILENO, &tt.found) != 0) return false;
    tt.taken = tt.found;
    tt.held = 1;
    return true;
}

void ttyset(const struct termios& t) {
    tt.taken = t;
    tt.changed = tcsetattr(STDIN_FILENO, TCSANOW, &tt.taken) == 0;
}

void ttytook() {
    if (tcgetattr(STDIN_FILENO, &tt.taken) == 0) tt.changed = 1;
    tt.modes = 1;
}

void ttyrest() {
    if (!tt.quiet) {
        ttyleave();
        return;
    }
    struct termios t = tt.found;
    t.c_lflag &= ~(tcflag_t)ECHO;
    ttyset(t);
}

void ttyleave() {
    giveback();
    tt.modes = 0;
    tt.held = 0;
}

// ===== signals =====
// The handlers stay for the whole run; what they restore depends on
// tt.held, tt.changed and tt.modes, set while the terminal is taken.

// Take sig's default action now, with the signal let through.
static void bydefault(int sig) {
    signal(sig, SIG_DFL);
    sigset_t m;
    sigemptyset(&m);
    sigaddset(&m, sig);
    sigprocmask(SIG_UNBLOCK, &m, nullptr);
    raise(sig);
}

static void hook(int sig);

static void onsignal(int sig) {
    int e = errno;
    if (sig == SIGWINCH) {
        tt.resized = 1;
    } else if (sig == SIGCONT) {
        // Continued after any stop, SIGSTOP's too: the shell may have set
        // the terminal its own way meanwhile; in the foreground, it has
        // handed the terminal over as the program is to find it.
        tt.conts = tt.conts + 1;
        reread();
        retake();
        if (tt.held) tt.stopped = 1;
    } else if (sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU) {
        giveback();
        bydefault(sig);  // stopped here until continued, which takes it again
        hook(sig);
        retake();  // also where the stop was dropped, in an orphaned process group
    } else {
        giveback();
        bydefault(sig);
    }
    errno = e;
}

// Take sig, unless it is ignored (nohup, trap '' INT) or handled already.
// Interrupted reads and writes are restarted; a wait in poll or select is
// not, which lets the key wait and the editor see a stop or a resize.
static void hook(int sig) {
    struct sigaction sa, old;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onsignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    if (sigaction(sig, nullptr, &old) == 0 && (old.sa_handler == SIG_DFL || old.sa_handler == onsignal))
        sigaction(sig, &sa, nullptr);
}

// Signals that neither end nor stop the process by default, or that
// cannot be caught (SIGKILL, SIGSTOP).
static bool harmless(int s) {
    return s == SIGKILL || s == SIGSTOP || s == SIGCHLD || s == SIGURG || s == SIGWINCH || s == SIGCONT;
}

void ttyhandlers() {
    for (int s = 1; s < NSIG; s++)
        if (!harmless(s)) hook(s);
    hook(SIGCONT);
    hook(SIGWINCH);
}

// ===== typed characters =====

int charlen(keyenc e, const unsigned char* s, size_t n) {
    unsigned char c = s[0];
    if (c < 0x80 || e == keyenc::single) return 1;
    if (e == keyenc::gbk) {
        // Two bytes, or GB18030's four: a digit, a byte from 0x81, a digit.
        if (c == 0x80 || c == 0xff) return -1;
        if (n < 2) return 0;
        if ((s[1] >= 0x40 && s[1] <= 0x7e) || (s[1] >= 0x80 && s[1] <= 0xfe)) return 2;
        if (s[1] < '0' || s[1] > '9') return -1;
        if (n < 3) return 0;
        if (s[2] < 0x81 || s[2] == 0xff) return -1;
        if (n < 4) return 0;
        return s[3] >= '0' && s[3] <= '9' ? 4 : -1;
    }
    // UTF-8, without overlong forms, surrogates or what lies past U+10FFFF.
    int len = c < 0xc2 ? 0 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : c < 0xf5 ? 4 : 0;
    if (!len) return -1;
    for (size_t i = 1; i < (size_t)len; i++) {
        if (i >= n) return 0;
        unsigned char lo = 0x80, hi = 0xbf;
        if (i == 1) {
            if (c == 0xe0) lo = 0xa0;
            if (c == 0xed) hi = 0x9f;
            if (c == 0xf0) lo = 0x90;
            if (c == 0xf4) hi = 0x8f;
        }
        if (s[i] < lo || s[i] > hi) return -1;
    }
    return len;
}

ssize_t ttyread(char* p, size_t n) {
    if (tt.ahead.empty()) return readsome(STDIN_FILENO, p, n);
    size_t k = tt.ahead.copy(p, n);
    tt.ahead.erase(0, k);
    return (ssize_t)k;
}

// ===== key wait =====

// One byte of a key: what was read ahead first. ms < 0 waits as long as
// it takes; otherwise only that long for the rest of a key that has begun.
// 1 for a byte, 0 for none, -1 on an error (recorded), -2 if the program
// was stopped and continued while waiting for a key's first byte.
static int keybyte(unsigned char& c, int ms) {
    if (!tt.ahead.empty()) {
        c = (unsigned char)tt.ahead[0];
        tt.ahead.erase(0, 1);
        return 1;
    }
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    int r;
    while ((r = poll(&p, 1, ms)) < 0 && errno == EINTR)
        if (ms < 0 && tt.stopped) return -2;
    if (r == 0) return 0;
    ssize_t n = readsome(STDIN_FILENO, (char*)&c, 1);
    return n < 0 ? -1 : (int)n;
}

// Read exactly one key: a character, or a whole escape sequence. Whatever
// was typed after it stays for the next question, the bytes of a broken
// character after its first included.
static bool onekey() {
    const int more = 50;  // ms for the rest of a key's bytes
    unsigned char c[4], d;
    int r = keybyte(c[0], -1);
    if (r <= 0) return r != -2;
    if (c[0] == 0x1b) {
        if (keybyte(d, more) <= 0) return true;  // Escape alone
        if (d == '[') {                          // CSI: parameters, then a final byte
            for (int k = 0; k < 32; k++)
                if (keybyte(d, more) <= 0 || (d >= 0x40 && d <= 0x7e)) return true;
        } else if (d == 'O') {                   // SS3 and one byte
            keybyte(d, more);
        }
        return true;
    }
    size_t n = 1;
    int k;
    while ((k = charlen(tt.kenc, c, n)) == 0 && n < sizeof c && keybyte(c[n], more) > 0) n++;
    if (k < 0) tt.ahead.insert(0, (const char*)c + 1, n - 1);
    return true;
}

bool ttykey() {
    if (!ttyhold()) return true;
    tt.stopped = 0;
    struct termios t = tt.found;
    t.c_lflag &= ~(tcflag_t)(ICANON | ECHO | IEXTEN);
    t.c_iflag &= ~(tcflag_t)IXON;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ttyset(t);
    bool got = onekey();
    ttyrest();
    return got;
}
