// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal modes, signals and the key wait on POSIX systems. While a key
// is awaited the terminal is in non-canonical mode without echo; while a
// line is edited, in the editor's mode. Any signal that would end the
// process first gives the terminal back; a stop gives it back for the
// shell, and the continue takes it again.
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "term/tty_posix.h"

ttystate tt;

// ===== terminal modes =====

bool ttytake(int m) {
    if (tcgetattr(STDIN_FILENO, &tt.found) != 0) return false;
    tt.taken = tt.found;  // until the taker sets its own
    tt.stopped = 0;
    tt.mode = m;
    return true;
}

void ttytook() {
    tt.changed = 0;
    if (tcgetattr(STDIN_FILENO, &tt.taken) == 0) tt.changed = 1;
}

// Called from handlers too: only calls safe there.
void ttyleave() {
    if (tt.changed) tcsetattr(STDIN_FILENO, TCSANOW, &tt.found);
    tt.changed = 0;
    tt.mode = plain;
}

// ===== signals =====
// The handlers stay for the whole run; what they restore depends on
// tt.mode and tt.changed, set while the terminal is taken.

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
        // Continued after a stop from elsewhere (SIGSTOP) as well: the
        // shell may have set the terminal its own way meanwhile.
        if (tt.mode != plain && tcsetattr(STDIN_FILENO, TCSANOW, &tt.taken) == 0) tt.changed = 1;
    } else if (sig == SIGTSTP) {
        int m = tt.mode;
        bool was = tt.changed;
        if (was) tcsetattr(STDIN_FILENO, TCSANOW, &tt.found);
        tt.changed = 0;
        bydefault(SIGTSTP);  // stopped here until continued
        hook(SIGTSTP);
        if (was && tcsetattr(STDIN_FILENO, TCSANOW, &tt.taken) == 0) tt.changed = 1;
        if (m != plain) tt.stopped = 1;
    } else {
        ttyleave();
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
// cannot be caught.
static bool harmless(int s) {
    return s == SIGKILL || s == SIGSTOP || s == SIGCHLD || s == SIGURG || s == SIGWINCH ||
           s == SIGTTIN || s == SIGTTOU || s == SIGCONT || s == SIGTSTP;
}

void ttyhandlers() {
    for (int s = 1; s < NSIG; s++)
        if (!harmless(s)) hook(s);
    hook(SIGTSTP);
    hook(SIGCONT);
    hook(SIGWINCH);
}

// ===== key wait =====

// One byte of a key. ms < 0 waits as long as it takes; otherwise only
// that long for the rest of a key that has begun. 1 for a byte, 0 for
// none, -1 on an error (recorded), -2 if the program was stopped and
// continued while waiting for a key's first byte.
static int keybyte(unsigned char& c, int ms) {
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    int r;
    while ((r = poll(&p, 1, ms)) < 0 && errno == EINTR)
        if (ms < 0 && tt.stopped) return -2;
    if (r == 0) return 0;
    ssize_t n = readsome(STDIN_FILENO, (char*)&c, 1);
    return n < 0 ? -1 : (int)n;
}

// Read exactly one key: a character, or a whole escape sequence. Whatever
// was typed after it stays in the terminal for the next question.
static bool onekey() {
    const int more = 50;  // ms for the rest of a key's bytes
    unsigned char c, d;
    int r = keybyte(c, -1);
    if (r <= 0) return r != -2;
    if (c == 0x1b) {
        if (keybyte(d, more) <= 0) return true;  // Escape alone
        if (d == '[') {                          // CSI: parameters, then a final byte
            for (int k = 0; k < 32; k++)
                if (keybyte(d, more) <= 0 || (d >= 0x40 && d <= 0x7e)) return true;
        } else if (d == 'O') {                   // SS3 and one byte
            keybyte(d, more);
        }
        return true;
    }
    // A byte that starts no UTF-8 character (a lone continuation byte, or
    // 0xF8-0xFF) is a key of its own.
    int rest = 0;
    if (tt.kenc == keyenc::utf8) rest = c >= 0xf8 ? 0 : c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    if (tt.kenc == keyenc::gbk && c >= 0x81 && c <= 0xfe) {
        if (keybyte(d, more) <= 0) return true;
        if (d >= '0' && d <= '9') rest = 2;  // GB18030's four-byte form
    }
    while (rest-- > 0)
        if (keybyte(d, more) <= 0) return true;
    return true;
}

bool ttykey() {
    if (!ttytake(keywait)) return true;
    tt.taken.c_lflag &= ~(tcflag_t)(ICANON | ECHO | IEXTEN);
    tt.taken.c_iflag &= ~(tcflag_t)IXON;
    tt.taken.c_cc[VMIN] = 1;
    tt.taken.c_cc[VTIME] = 0;
    tt.changed = tcsetattr(STDIN_FILENO, TCSANOW, &tt.taken) == 0;
    bool got = onekey();
    ttyleave();
    return got;
}
