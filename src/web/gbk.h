// SPDX-License-Identifier: GPL-3.0-or-later
// GBK to and from UTF-8 for the page's entry, the one place where the
// page's text meets the engine's. The C library here may only decode GBK,
// so both directions come from one table of the GBK characters, made on
// first use by decoding each of them.
#pragma once
#include <string>
#include <string_view>

// GBK bytes as UTF-8; a byte that starts no GBK character becomes '?'.
std::string toutf8(std::string_view gbk);
// UTF-8 as GBK; a character GBK lacks, and each broken byte, becomes '?'.
std::string togbk(std::string_view utf8);
