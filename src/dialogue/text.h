// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts, as the GBK bytes it writes and compares. The text
// itself stands in the comment beside each one.
#pragma once
#include <string_view>

namespace txt {
using sv = std::string_view;

// prompts
constexpr sv banner = "Tavrin\xc2\xdb\xcc\xb3\xa3\xbaMorvu \xd0\xa1\xb3\xcc\xd0\xf2\xa1\xb6Kelvora\xa1\xb7";  // Tavrin论坛：Morvu 小程序《Kelvora》
constexpr sv base = "\xbb\xf9\xb4\xa1\xb5\xc4\xb9\xa5\xbb\xf7\xc1\xa6,\xb9\xa5\xcb\xd9,\xb9\xa5\xcb\xd9\xca\xd5\xd2\xe6,\xb5\xd0\xb7\xbd\xbb\xa4\xbc\xd7(0\xb2\xbb\xb1\xe4)\xa3\xba";  // 基础的攻击力,攻速,攻速收益,敌方护甲(0不变)：
constexpr sv onhit = "\xc6\xc6\xb0\xdc" "55\xc4\xa7\xc7\xd0" "50\xc8\xfd\xcf\xee" "45(0\xb2\xbb\xb1\xe4)\xa3\xba";  // 破败55魔切50三项45(0不变)：
constexpr sv size = "\xca\xe4\xc8\xeb\xd7\xe9\xba\xcf\xca\xfd(1-5)\xa3\xba";  // 输入组合数(1-5)：
constexpr sv command = "\".\"\xcf\xc2\xd2\xbb\xd2\xb3,\"/\"\xca\xbe\xc8\xab\xb2\xbf,\xd7\xb0\xb1\xb8\xc3\xfb\xd7\xd6\xbd\xf8\xd0\xd0\xc9\xb8\xd1\xa1\xa3\xba";  // "."下一页,"/"示全部,装备名字进行筛选：

// the settings' ranges
constexpr sv to = " \xb5\xbd ";              // " 到 "
constexpr sv isint = " \xb5\xc4\xd5\xfb\xca\xfd";  // " 的整数"
constexpr sv isnum = " \xb5\xc4\xca\xfd";           // " 的数"

// commands
constexpr sv all = "/";
constexpr sv next = ".";
constexpr sv next2 = "\xa1\xa3";  // 。

// listing
constexpr sv lad = "\xbb\xf9\xb4\xa1\xb9\xa5\xbb\xf7\xc1\xa6\xa3\xba";  // 基础攻击力：
constexpr sv lsp = "\t\xb9\xa5\xcb\xd9\xa3\xba";                       // \t攻速：
constexpr sv lsp1 = "\t\xb9\xa5\xcb\xd9\xbc\xd3\xb3\xc9";              // \t攻速加成
constexpr sv larm = "\t\xb5\xd0\xb7\xbd\xbb\xa4\xbc\xd7\xa3\xba";      // \t敌方护甲：
constexpr sv cols0 = "\xd7\xe9\xba\xcf";                               // 组合
constexpr sv cols =                                                    // \tad\t攻速\t暴击\t物穿\t穿透\t均伤\t不暴击\t暴击\t特效\t特效\t
    "\tad\t\xb9\xa5\xcb\xd9\t\xb1\xa9\xbb\xf7\t\xce\xef\xb4\xa9\t\xb4\xa9\xcd\xb8\t\xbe\xf9\xc9\xcb\t"
    "\xb2\xbb\xb1\xa9\xbb\xf7\t\xb1\xa9\xbb\xf7\t\xcc\xd8\xd0\xa7\t\xcc\xd8\xd0\xa7\t\n";
constexpr sv no = "\tNO\xa3\xba";  // \tNO：

// filter
constexpr sv none = "------\xc3\xbb\xd3\xd0\xd5\xd2\xb5\xbd------\n";  // ------没有找到------
constexpr sv found = "\xc9\xb8\xd1\xa1:";                               // 筛选:
}  // namespace txt
