// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking's sort. Builds with equal damage are common, and the listing
// shows the order they end up in, so this is one fixed introsort rather than
// whatever std::sort a given standard library ships: depth limit 2*floor(log2 n),
// median of (second, middle, last) moved to the front as pivot, partitioning
// while a range holds more than 16 elements, heap sort when the depth runs out,
// then one insertion sort over the whole range.
#pragma once
#include <cstddef>
#include <utility>

namespace isort {

constexpr std::ptrdiff_t cutoff = 16;

// Put v into the heap at a from the hole upward: while the hole's parent
// is less than v by lt, the parent moves down into it; the hole rises no
// higher than slot top.
template <class T, class C>
void pushheap(T* a, std::ptrdiff_t hole, std::ptrdiff_t top, T v, C& lt) {
    std::ptrdiff_t p = (hole - 1) / 2;
    while (hole > top && lt(a[p], v)) {
        a[hole] = std::move(a[p]);
        hole = p;
        p = (hole - 1) / 2;
    }
    a[hole] = std::move(v);
}

// Fill the hole at slot hole of the heap [a, a+len) with v: first walk
// the hole down to a leaf, pulling up the greater child (by lt) each step,
// then push v up from there. Fewer comparisons than sifting v down.
template <class T, class C>
void adjust(T* a, std::ptrdiff_t hole, std::ptrdiff_t len, T v, C& lt) {
    const std::ptrdiff_t top = hole;
    std::ptrdiff_t c = hole;
    while (c < (len - 1) / 2) {
        c = 2 * (c + 1);
        if (lt(a[c], a[c - 1])) c--;
        a[hole] = std::move(a[c]);
        hole = c;
    }
    if ((len & 1) == 0 && c == (len - 2) / 2) {
        c = 2 * (c + 1);
        a[hole] = std::move(a[c - 1]);
        hole = c - 1;
    }
    pushheap(a, hole, top, std::move(v), lt);
}

// Heap sort of [a, a+len): build the heap, then pop it empty.
template <class T, class C>
void heapsort(T* a, std::ptrdiff_t len, C& lt) {
    if (len < 2) return;
    for (std::ptrdiff_t p = (len - 2) / 2;; p--) {
        T v = std::move(a[p]);
        adjust(a, p, len, std::move(v), lt);
        if (p == 0) break;
    }
    for (std::ptrdiff_t e = len - 1; e > 0; e--) {
        T v = std::move(a[e]);
        a[e] = std::move(a[0]);
        adjust(a, std::ptrdiff_t(0), e, std::move(v), lt);
    }
}

// Swap the median of *a, *b and *c into *r, where the partition takes its
// pivot from.
template <class T, class C>
void median(T* r, T* a, T* b, T* c, C& lt) {
    using std::swap;
    if (lt(*a, *b)) {
        if (lt(*b, *c)) swap(*r, *b);
        else if (lt(*a, *c)) swap(*r, *c);
        else swap(*r, *a);
    } else if (lt(*a, *c)) swap(*r, *a);
    else if (lt(*b, *c)) swap(*r, *c);
    else swap(*r, *b);
}

// Partition around the pivot at *f; the median step guarantees a stopper
// on each side, so the scans need no bounds checks. The pivot stays where
// it is throughout, so the scans compare with a copy of it.
template <class T, class C>
T* partition(T* f, T* l, C& lt) {
    T* mid = f + (l - f) / 2;
    median(f, f + 1, mid, l - 1, lt);
    const T p = *f;
    f++;
    for (;;) {
        while (lt(*f, p)) f++;
        l--;
        while (lt(p, *l)) l--;
        if (!(f < l)) return f;
        using std::swap;
        swap(*f, *l);
        f++;
    }
}

// Partition [f, l) until no range is longer than cutoff: the upper part
// by recursion, the lower one in this loop. A range that has used up its
// depth limit is heap sorted instead. Short ranges are left unsorted for
// the final insertion sort.
template <class T, class C>
void introloop(T* f, T* l, std::ptrdiff_t depth, C& lt) {
    while (l - f > cutoff) {
        if (depth == 0) {
            heapsort(f, l - f, lt);
            return;
        }
        depth--;
        T* cut = partition(f, l, lt);
        introloop(cut, l, depth, lt);
        l = cut;
    }
}

// Insert *e into the sorted run before it; something before it is never
// greater, so no bounds check.
template <class T, class C>
void linear(T* e, C& lt) {
    T v = std::move(*e);
    T* p = e - 1;
    while (lt(v, *p)) {
        *e = std::move(*p);
        e = p;
        p--;
    }
    *e = std::move(v);
}

// Insertion sort of [f, l). An element that ranks before the first one
// is shifted straight to the front; any other has a stopper before it.
template <class T, class C>
void insertion(T* f, T* l, C& lt) {
    if (f == l) return;
    for (T* e = f + 1; e != l; e++) {
        if (lt(*e, *f)) {
            T v = std::move(*e);
            for (T* p = e; p != f; p--) *p = std::move(*(p - 1));
            *f = std::move(v);
        } else {
            linear(e, lt);
        }
    }
}

// Sort [f, l) by lt. After the partitioning, the least elements lie in the
// first cutoff slots, so only those need the checked insertion sort; each
// later element has a stopper before it.
template <class T, class C>
void sort(T* f, T* l, C lt) {
    if (f == l) return;
    std::ptrdiff_t lg = 0;
    for (std::ptrdiff_t x = l - f; x > 1; x >>= 1) lg++;
    introloop(f, l, 2 * lg, lt);
    if (l - f > cutoff) {
        insertion(f, f + cutoff, lt);
        for (T* e = f + cutoff; e != l; e++) linear(e, lt);
    } else {
        insertion(f, l, lt);
    }
}

// The element that sort(f, l, lt) puts first among those pick chooses, all
// of them equivalent to probe (neither ranks before the other; at least
// one is chosen), without sorting the rest. Every range that sort
// partitions ends up wholly before the range beside it, so only the part
// holding the front chosen element is followed: partitioned exactly as sort
// partitions it, and at the end sorted as sort's last pass sorts a range.
// A pivot that ranks before or after probe sends every chosen element to
// one side; only one equivalent to it needs the part looked through.
// probe is a copy: [f, l) is left partly reordered.
template <class T, class C, class P>
T* first(T* f, T* l, C lt, P pick, const T probe) {
    std::ptrdiff_t depth = 0;
    for (std::ptrdiff_t x = l - f; x > 1; x >>= 1) depth++;
    depth *= 2;
    while (l - f > cutoff && depth > 0) {
        depth--;
        T* cut = partition(f, l, lt);  // the pivot stays at f
        bool front = lt(probe, *f);
        if (!front && !lt(*f, probe))
            for (T* e = f; e != cut && !front; e++) front = pick(*e);
        if (front) l = cut;
        else f = cut;
    }
    if (l - f > cutoff) heapsort(f, l - f, lt);
    else insertion(f, l, lt);
    T* e = f;
    while (!pick(*e)) e++;
    return e;
}

}  // namespace isort
