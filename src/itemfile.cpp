// SPDX-License-Identifier: GPL-3.0-or-later
#include "itemfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "items/items.h"
#include "term/enc.h"

// ===== the file's bytes =====
// Whatever a user names: a FIFO or a terminal would block a read, a device
// may never end, a huge file would be read for nothing. So the file is
// opened without waiting for a writer, looked at before it is read, and
// read no further than the largest table.

#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // Windows: no FIFOs to wait on
#endif
#ifndef O_BINARY
#define O_BINARY 0    // POSIX: no line-end translation to turn off
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

// The file's bytes into b; the reason when it can't be had.
static std::string slurp(const char* path, std::string& b) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_BINARY | O_CLOEXEC);
    struct stat st;
    if (fd < 0) {
        // Windows opens no directory, and says only that it may not.
        int e = errno;
        return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : std::strerror(e);
    }
    std::string why;
    if (fstat(fd, &st) != 0) why = std::strerror(errno);
    else if (S_ISDIR(st.st_mode)) why = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode)) why = "not a regular file";
    else if ((unsigned long long)st.st_size > itemcap) why = itemwhy::large;
    // A regular file never blocks, but may grow while it is read: one byte
    // past the bound tells.
    char buf[4096];
    while (why.empty()) {
        long r = (long)read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) why = std::strerror(errno);
        if (r <= 0) break;
        b.append(buf, (size_t)r);
        if (b.size() > itemcap) why = itemwhy::large;
    }
    close(fd);
    return why;
}

// ===== names =====

// A UTF-8 file's names in GBK, by the system's conversion.
static bool sysgbk(std::string_view utf8, std::string& gbk) {
    return sysrecode("UTF-8", false, std::string(utf8), gbk);
}

// ===== loading =====

int loaditems(const char* path) {
    std::string b;
    std::string why = slurp(path, b);
    if (!why.empty()) {
        std::fprintf(stderr, "kelvora: %s: %s\n", path, why.c_str());
        return 2;
    }
    static itemsread r;  // a table of records: kept off the stack
    r = readitems(b, sysgbk);
    if (!r.ok()) {
        if (r.line) std::fprintf(stderr, "kelvora: %s:%d: %s\n", path, r.line, r.why.c_str());
        else std::fprintf(stderr, "kelvora: %s: %s\n", path, r.why.c_str());
        return 2;
    }
    if (!useitems(r.table)) {
        std::fprintf(stderr, "kelvora: %s: %s\n", path, std::strerror(ENOMEM));
        return 1;
    }
    return -1;
}
