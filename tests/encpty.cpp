// SPDX-License-Identifier: GPL-3.0-or-later
// A terminal in another encoding inside this one, as luit makes one, for
// the terminal tests (tmux's panes speak UTF-8 alone): runs a command on a
// pseudo-terminal of its own, converts what it writes from ENCODING to
// UTF-8 and what is typed from UTF-8 to ENCODING, and hands on the
// window's size. Ends with the command's status.
// usage: encpty ENCODING COMMAND [ARG...]
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// One way's conversion, piece by piece: a character cut between reads
// waits for its end; a byte that starts none becomes '?'.
struct way {
    iconv_t cd;
    std::string held;

    std::string feed(const char* s, size_t n) {
        held.append(s, n);
        std::string out;
        char* in = &held[0];
        size_t inl = held.size();
        char b[4096];
        while (inl) {
            char* o = b;
            size_t ol = sizeof b;
            size_t r = iconv(cd, &in, &inl, &o, &ol);
            out.append(b, (size_t)(o - b));
            if (r != (size_t)-1 || errno == E2BIG) continue;
            if (errno == EINVAL) break;
            out += '?';
            in++;
            inl--;
        }
        held.erase(0, held.size() - inl);
        return out;
    }
};

static bool writeall(int fd, const std::string& s) {
    size_t at = 0;
    while (at < s.size()) {
        ssize_t r = write(fd, s.data() + at, s.size() - at);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        at += (size_t)r;
    }
    return true;
}

static volatile sig_atomic_t resized = 0;
static void onwinch(int) { resized = 1; }

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: encpty ENCODING COMMAND [ARG...]\n");
        return 2;
    }
    way out{iconv_open("UTF-8", argv[1]), {}}, in{iconv_open(argv[1], "UTF-8"), {}};
    if (out.cd == (iconv_t)-1 || in.cd == (iconv_t)-1) {
        std::fprintf(stderr, "encpty: unknown encoding %s\n", argv[1]);
        return 2;
    }
    struct termios orig;
    struct winsize ws;
    if (tcgetattr(STDIN_FILENO, &orig) != 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0) {
        std::perror("encpty: standard input");
        return 2;
    }
    int m;
    pid_t pid = forkpty(&m, nullptr, &orig, &ws);
    if (pid < 0) {
        std::perror("encpty: forkpty");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    struct sigaction sa {};
    sa.sa_handler = onwinch;
    sigaction(SIGWINCH, &sa, nullptr);
    struct termios raw = orig;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {m, POLLIN, 0}};
    char b[4096];
    for (;;) {
        if (resized) {
            resized = 0;
            if (ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) == 0) ioctl(m, TIOCSWINSZ, &ws);
        }
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (p[1].revents) {  // the command's output; an error once it has closed its terminal
            ssize_t r = read(m, b, sizeof b);
            if (r <= 0 && errno != EINTR) break;
            if (r > 0 && !writeall(STDOUT_FILENO, out.feed(b, (size_t)r))) break;
        }
        if (p[0].revents) {
            ssize_t r = read(STDIN_FILENO, b, sizeof b);
            if (r == 0 || (r < 0 && errno != EINTR)) break;
            if (r > 0) writeall(m, in.feed(b, (size_t)r));
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &orig);
    close(m);
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}
