// SPDX-License-Identifier: GPL-3.0-or-later
#include "args.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <string>

#include "term/console.h"

// Everything here is plain ASCII, written before the console is opened, so
// it goes straight to the C streams.

// ===== texts =====

static const char usage[] =
    "Usage: kelvora [OPTION]...\n"
    "Rank equipment builds for a game character by average damage per second.\n"
    "\n"
    "The dialogue asks for the base values, the on-hit values of three items\n"
    "and a build size, evaluates every build of that many items and lists the\n"
    "best 20. At its prompt '.' shows the next 20, '/' shows all of them and\n"
    "any other word keeps only the builds whose name contains it.\n"
    "\n"
    "  -e, --encoding=NAME  character encoding of standard input and output,\n"
    "                       such as UTF-8, GB18030 or GBK\n"
    "      --items=FILE     rank with the items in FILE: one item a line, its\n"
    "                       name, then ad adsp crit adbk1 and any rules as\n"
    "                       KEY=VALUE; NAME - removes an item, a new name adds\n"
    "                       one; '#' comments; items not named are kept\n"
    "      --list-items     print the items and their rules in that format\n"
    "                       and exit\n"
    "  -h, --help           print this help and exit\n"
    "  -V, --version        print the version and exit\n"
    "\n"
    "Pipes and files carry GBK unless --encoding says otherwise; a terminal\n"
    "gets the encoding of its locale.\n"
    "\n"
    "Example: rank the builds of two items, keeping the base values, from a\n"
    "UTF-8 shell:\n"
    "  printf '0 0 2\\n' | kelvora -e UTF-8\n"
    "Example: change the items in a file, then rank with them:\n"
    "  kelvora -e UTF-8 --list-items > items.txt\n"
    "  printf '0 0 2\\n' | kelvora -e UTF-8 --items items.txt\n";

static const char version[] = "kelvora " KV_VERSION "\n";

// The options with no short name.
enum { o_items = 256, o_list };

static const option longopts[] = {
    {"encoding", required_argument, nullptr, 'e'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"items", required_argument, nullptr, o_items},
    {"list-items", no_argument, nullptr, o_list},
    {nullptr, 0, nullptr, 0},
};

// ===== output =====

// Print the reply to --help or --version on standard output. A full disk
// or a closed stream shows only when the buffer is flushed or the stream
// closed, so both are checked.
static int reply(const char* s) {
    int err = 0;
    if (std::fputs(s, stdout) == EOF) err = errno ? errno : EIO;
    if (std::fflush(stdout) != 0 && !err) err = errno ? errno : EIO;
    if (std::fclose(stdout) != 0 && !err) err = errno ? errno : EIO;
    if (!err) return 0;
    std::fprintf(stderr, "kelvora: write error: %s\n", std::strerror(err));
    return 1;
}

// A usage error: what was wrong, then where to look; status 2. fmt names
// the offending word with "%s".
static int misuse(const char* fmt, const char* word) {
    std::fputs("kelvora: ", stderr);
    std::fprintf(stderr, fmt, word);
    std::fputs("\nTry 'kelvora --help' for more information.\n", stderr);
    return 2;
}

// The long name of the option whose short name is c.
static const char* longname(int c) {
    const option* o = longopts;
    while (o->name && o->val != c) o++;
    return o->name ? o->name : "";
}

// ===== parsing =====

// Whether the option whose name is c takes an argument.
static bool takes(int c) {
    const option* o = longopts;
    while (o->name && o->val != c) o++;
    return o->name && o->has_arg == required_argument;
}

int args(int argc, char** argv, options& o) {
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, ":e:hV", longopts, nullptr)) != -1) {
        if (c == 'e') {
            o.enc = optarg;
            continue;
        }
        if (c == o_items) {
            o.items = optarg;
            continue;
        }
        if (c == o_list) {
            o.list = true;
            continue;
        }
        if (c == 'h') return reply(usage);
        if (c == 'V') return reply(version);
        // An unknown short option is named by optopt; an unknown long one
        // has moved optind past its word.
        if (c == '?' && optopt == 0) return misuse("unrecognized option '%s'", argv[optind - 1]);
        if (c == '?' && optopt != 'h' && optopt != 'V' && optopt != o_list) {
            char opt[3] = {'-', (char)optopt, 0};
            return misuse("unrecognized option '%s'", opt);
        }
        // A missing name after -e, or an argument given to --help or
        // --version (some libraries report that with ':' too). A long
        // option is named in full, even when it was typed shortened.
        const char* word = argv[optind - 1];
        std::string opt = word[1] != '-' ? std::string("-") + (char)optopt : std::string("--") + longname(optopt);
        if (takes(optopt)) return misuse("option '%s' requires an argument", opt.c_str());
        return misuse("option '%s' doesn't allow an argument", opt.c_str());
    }
    if (optind < argc) return misuse("extra operand '%s'", argv[optind]);
    if (o.enc) {
        encfit e = conenc(o.enc);
        if (e == encfit::unknown) std::fprintf(stderr, "kelvora: unknown encoding '%s'\n", o.enc);
        if (e == encfit::unfit) std::fprintf(stderr, "kelvora: encoding '%s' is not supported\n", o.enc);
        if (e != encfit::yes) return 2;
    }
    return -1;
}
