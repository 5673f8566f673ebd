// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/prefault.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

void prefault(void* p, std::size_t len) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::uintptr_t pg = (std::uintptr_t)sysconf(_SC_PAGESIZE);
    // madvise needs a page-aligned start, so round down; the mask relies on a power-of-two page
    // size.
    std::uintptr_t a = (std::uintptr_t)p & ~(pg - 1);
    // Round up to take in the last partial page: with 4096-byte pages, address 5000 and len 4000
    // give 4096 to 12288.
    std::uintptr_t e = ((std::uintptr_t)p + len + pg - 1) & ~(pg - 1);
    madvise((void*)a, e - a, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)len;
#endif
}
