// SPDX-License-Identifier: GPL-3.0-or-later
// Touching a page of static storage for the first time costs a page fault,
// and under virtualization a fault is dear (about 16 microseconds measured
// on the machines this runs on, against under one on bare metal). The big
// arrays of a pass ask the kernel to map their pages in one call instead.
#pragma once
#include <cstddef>

// Map the pages of [p, p+len) now, where the system offers a way to ask
// (Linux 5.14 and later); elsewhere, or if refused, do nothing.
void prefault(void* p, std::size_t len);
