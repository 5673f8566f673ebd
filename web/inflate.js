// SPDX-License-Identifier: GPL-3.0-or-later
// gzip's format decompressed in script, for a browser that has no
// DecompressionStream: the engine's WebAssembly is carried in the page
// gzipped (wasm.js). Plain and slow beside the browser's own (a code is
// read a bit at a time), and only ever run where that one is missing.

// The lengths' and distances' base values and extra bits, by symbol, and
// the order in which a block gives its code lengths' code lengths.
const LBASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258];
const LEXT = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
const DBASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
const DEXT = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
const ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

// A canonical Huffman code from its symbols' code lengths: how many codes
// of each length, and the symbols in code order.
function code(lengths) {
  const count = new Uint16Array(16), sym = new Uint16Array(lengths.length), at = new Uint16Array(16);
  for (const l of lengths) count[l]++;
  count[0] = 0;
  for (let l = 1; l < 16; l++) at[l] = at[l - 1] + count[l - 1];
  lengths.forEach((l, s) => { if (l) sym[at[l]++] = s; });
  return { count, sym };
}

// The fixed codes of a block of type 1.
const FIXED = code(Array.from({ length: 288 }, (_, s) => (s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8)));
const FIXED_DIST = code(new Array(30).fill(5));

// The bytes a gzip member holds; an error on anything else.
export function gunzip(src) {
  if (src[0] !== 0x1f || src[1] !== 0x8b || src[2] !== 8) throw new Error('not gzip data');
  let pos = 10;
  const flags = src[3];
  if (flags & 4) pos += 2 + (src[pos] | (src[pos + 1] << 8));
  if (flags & 8) while (src[pos++]);
  if (flags & 16) while (src[pos++]);
  if (flags & 2) pos += 2;
  // The output's size, as the member's end gives it (deflate makes no
  // more than 1032 bytes of a byte), checked once all is read.
  const n = src.length, size = (src[n - 4] | (src[n - 3] << 8) | (src[n - 2] << 16) | (src[n - 1] << 24)) >>> 0;
  if (size > 1032 * n) throw new Error('gzip data holds a bad size');
  const out = new Uint8Array(size);
  let o = 0, buf = 0, have = 0;   // bytes written; bits read ahead, and how many
  const bits = k => {
    while (have < k) {
      if (pos >= n) throw new Error('gzip data cut short');
      buf |= src[pos++] << have;
      have += 8;
    }
    const v = buf & ((1 << k) - 1);
    buf >>>= k;
    have -= k;
    return v;
  };
  const decode = h => {
    for (let len = 1, c = 0, first = 0, index = 0; len < 16; len++) {
      c |= bits(1);
      const k = h.count[len];
      if (c - k < first) return h.sym[index + c - first];
      index += k;
      first = (first + k) << 1;
      c <<= 1;
    }
    throw new Error('gzip data holds a bad code');
  };
  for (let last = 0; !last;) {
    last = bits(1);
    const type = bits(2);
    if (type === 0) {
      buf = have = 0;
      const len = src[pos] | (src[pos + 1] << 8);
      out.set(src.subarray(pos + 4, pos + 4 + len), o);
      o += len;
      pos += 4 + len;
      continue;
    }
    let lit = FIXED, dist = FIXED_DIST;
    if (type === 2) {
      const nlit = bits(5) + 257, ndist = bits(5) + 1, nlen = bits(4) + 4;
      const cl = new Uint8Array(19);
      for (let i = 0; i < nlen; i++) cl[ORDER[i]] = bits(3);
      const clc = code(cl), lens = new Uint8Array(nlit + ndist);
      for (let i = 0; i < nlit + ndist;) {
        const s = decode(clc);
        if (s < 16) {
          lens[i++] = s;
          continue;
        }
        const rep = s === 16 ? lens[i - 1] : 0;
        if (s === 16 && !i) throw new Error('gzip data repeats no length');
        for (let r = s === 16 ? 3 + bits(2) : s === 17 ? 3 + bits(3) : 11 + bits(7); r--;) lens[i++] = rep;
      }
      lit = code(lens.subarray(0, nlit));
      dist = code(lens.subarray(nlit));
    } else if (type !== 1) {
      throw new Error('gzip data holds a bad block');
    }
    for (;;) {
      let s = decode(lit);
      if (s < 256) {
        out[o++] = s;
      } else if (s === 256) {
        break;
      } else {
        s -= 257;
        const len = LBASE[s] + bits(LEXT[s]), d = decode(dist), from = o - DBASE[d] - bits(DEXT[d]);
        for (let k = 0; k < len; k++) out[o++] = out[from + k];
      }
    }
  }
  if (o !== size) throw new Error('gzip data holds a bad size');
  return out;
}
