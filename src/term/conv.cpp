// SPDX-License-Identifier: GPL-3.0-or-later
#include "term/conv.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

#include "term/enc.h"

// ===== conversion =====

static iconv_t cdof(void* p) { return (iconv_t)p; }
static const iconv_t none = (iconv_t)-1;

// iconv_open, taking CP936 for GBK where a library knows only that name.
static iconv_t openx(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == none && !std::strcmp(from, "GBK")) cd = iconv_open(to, "CP936");
    if (cd == none && !std::strcmp(to, "GBK")) cd = iconv_open("CP936", from);
    return cd;
}

conv::~conv() {
    if (cd) iconv_close(cdof(cd));
    if (probe) iconv_close(cdof(probe));
}

bool conv::open(const char* to, const char* from) {
    iconv_t c = openx(to, from);
    if (c == none) return false;
    iconv_t p = openx("UTF-32LE", from);
    if (p == none) {
        iconv_close(c);
        return false;
    }
    cd = (void*)c;
    probe = (void*)p;
    return true;
}

void conv::feed(const char* s, size_t n, std::string& out) {
    held.append(s, n);
    run(out, false);
}

void conv::end(std::string& out) {
    run(out, true);
    char b[64];
    char* o = b;
    size_t ol = sizeof b;
    iconv(cdof(cd), nullptr, nullptr, &o, &ol);  // back to the initial shift state
    out.append(b, (size_t)(o - b));
}

// Convert what is held into out; an incomplete character at the end waits
// for more input, unless this is the last of it.
void conv::run(std::string& out, bool last) {
    char* in = held.data();
    size_t inl = held.size();
    char b[4096];
    while (inl) {
        char* o = b;
        size_t ol = sizeof b;
        size_t r = iconv(cdof(cd), &in, &inl, &o, &ol);
        out.append(b, (size_t)(o - b));
        if (r != (size_t)-1 || errno == E2BIG) continue;
        if (errno == EINVAL) {  // an incomplete character at the end
            if (!last) break;
            out += '?';
            inl = 0;
            break;
        }
        // Either a whole character that the target lacks, or a byte that
        // starts no character at all: converting it on its own tells which.
        out += '?';
        iconv(cdof(probe), nullptr, nullptr, nullptr, nullptr);
        char u[4];
        char* po = u;
        size_t pl = sizeof u;
        char* pi = in;
        size_t pil = inl;
        iconv(cdof(probe), &pi, &pil, &po, &pl);
        size_t skip = inl - pil;
        if (skip == 0) skip = 1;
        in += skip;
        inl -= skip;
    }
    held.erase(0, held.size() - inl);
}

// ===== what iconv converts =====

bool syshas(const char* name) {
    iconv_t a = openx(name, "GBK");
    if (a == none) return false;
    iconv_close(a);
    iconv_t b = openx("GBK", name);
    if (b == none) return false;
    iconv_close(b);
    return true;
}

bool sysrecode(const char* name, bool out, const std::string& s, std::string& r) {
    iconv_t cd = out ? openx(name, "GBK") : openx("GBK", name);
    if (cd == none) return false;
    char b[1024];
    char* in = const_cast<char*>(s.data());
    size_t inl = s.size();
    char* o = b;
    size_t ol = sizeof b;
    bool ok = iconv(cd, &in, &inl, &o, &ol) != (size_t)-1 && iconv(cd, nullptr, nullptr, &o, &ol) != (size_t)-1;
    iconv_close(cd);
    if (ok) r.assign(b, (size_t)(o - b));
    return ok;
}

// ===== the locale's encoding =====

std::string localecodeset() {
    const char* name = nullptr;
    for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* s = std::getenv(v);
        if (s && *s) {
            name = s;
            break;
        }
    }
    // No locale at all, or the plain C one: a terminal of today speaks UTF-8.
    if (!name || !std::strcmp(name, "C") || !std::strcmp(name, "POSIX")) return "UTF-8";
    std::string cs;
    if (std::setlocale(LC_CTYPE, name)) {
        const char* l = nl_langinfo(CODESET);
        cs = l ? l : "";
    } else {
        // Not installed: the name itself may still say it, as in zh_CN.GBK.
        const char* dot = std::strchr(name, '.');
        if (!dot) return "UTF-8";
        cs.assign(dot + 1, std::strcspn(dot + 1, "@"));
    }
    if (utf8name(cs)) return "UTF-8";
    if (gbkname(cs)) return "";
    if (!syshas(cs.c_str())) return "UTF-8";
    return cs;
}
