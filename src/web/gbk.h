// SPDX-License-Identifier: GPL-3.0-or-later
// GBK to and from UTF-8 for the page's entry, the one place where the
// page's text meets the engine's. The host's GBK decoder (TextDecoder's,
// which every browser and node has) does both: decoding directly, and
// encoding through a table of every GBK character that it decodes once,
// when first needed. Built natively (for the fuzzer), iconv's GBK stands
// in for the host's decoder.
#pragma once
#include <string>
#include <string_view>

// GBK bytes as UTF-8; what is no GBK character becomes U+FFFD.
std::string toutf8(std::string_view gbk);
// UTF-8 as GBK; a character GBK lacks, and each broken byte, becomes '?'.
std::string togbk(std::string_view utf8);
