// SPDX-License-Identifier: GPL-3.0-or-later
// Run a command with some of its descriptors in non-blocking mode, as a
// parent process may leave them: nonblock FD[,FD...] COMMAND [ARG...]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: nonblock FD[,FD...] COMMAND [ARG...]\n");
        return 2;
    }
    for (char* p = argv[1]; *p;) {
        int fd = (int)std::strtol(p, &p, 10);
        int fl = fcntl(fd, F_GETFL);
        if (fl < 0 || fcntl(fd, F_SETFL, fl | O_NONBLOCK) < 0) {
            std::perror("nonblock");
            return 2;
        }
        if (*p == ',') p++;
    }
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
