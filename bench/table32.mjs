#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's engine (build-web's WebAssembly, under node) with a table of
// 32 items against today's 20: a five-item pass to its first page (kv_rank
// and kv_show), as the page runs one for each new setting, timed in one run
// with two engines side by side, the two passes interleaved (their order
// swapped each round, so that a change of load or a warmer cache hits both
// alike), each round at a new armour so that every pass is searched and
// sorted anew. Prints the medians and their ratio (at most 17), and the
// ratio of each round's pair, lowest and highest, as a check of the spread.
// The 32 items are bench/table32.sh's: today's 20 and twelve added, each
// with rules.
// usage: node bench/table32.mjs [RUNS]    (after cd web && npm ci; default 41)
import { engine } from '../web/test/harness.mjs';

const runs = Math.max(5, Number(process.argv[2] || 41));

// bench/table32.sh's twelve items, in UTF-8 (that script writes them in
// GBK): 甲剑 to 丑剑, each with 穿透 and 真伤, some with 叠穿, 暴伤 or 特效.
function items32() {
  const lines = [];
  [...'甲乙丙丁戊己庚辛壬癸子丑'].forEach((c, k) => {
    const i = k + 1;
    let rules = `穿透=${i * 3} 真伤=${i % 4}`;
    if (i % 3 === 0) rules += ` 叠穿=${i + 5}`;
    if (i % 4 === 0) rules += ` 暴伤=${200 + i * 5}`;
    if (i % 5 === 0) rules += ` 特效=${i * 4}`;
    lines.push(`${c}剑 ${20 + i * 5} ${(i * 3) % 40} ${(i % 3) * 10} ${(i % 5) * 4} ${rules}`);
  });
  return lines.join('\n') + '\n';
}

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

const today = await engine(), big = await engine();
const file = new TextEncoder().encode(items32());
const why = big.readItems('items32.txt', file.length, file);
if (why) throw new Error('the 32-item table was refused: ' + why);
if (big.items.length !== 32) throw new Error(`the table holds ${big.items.length} items, not 32`);

// One pass to its first page at armour a: its time in ms, and its builds.
function pass(kv, a) {
  kv.settings({ ...kv.start, armor: String(a), n: '5' });
  const t0 = performance.now();
  const builds = kv.rank();
  kv.show(0, kv.page);
  return [performance.now() - t0, builds];
}

// Two rounds first, unmeasured, so that both engines' memory is grown and
// their code compiled at its top tier.
for (let r = 0; r < 2; r++) pass(today, 300 + r), pass(big, 300 + r);
const ta = [], tb = [], each = [];
let na = 0, nb = 0;
for (let r = 0; r < runs; r++) {
  const a = 100 + r;
  let x, y;
  if (r % 2) [y, nb] = pass(big, a), [x, na] = pass(today, a);
  else [x, na] = pass(today, a), [y, nb] = pass(big, a);
  ta.push(x);
  tb.push(y);
  each.push(y / x);
}

const ms = x => x.toFixed(2) + ' ms';
const n = x => x.toLocaleString('en');
console.log(`| page's engine, five-item pass to the first page | builds | time (median of ${runs}) |`);
console.log('|---|---|---|');
console.log(`| today's 20 items | ${n(na)} | ${ms(median(ta))} |`);
console.log(`| 32 items | ${n(nb)} | ${ms(median(tb))} |`);
console.log(`| ratio (at most 17) | ${(nb / na).toFixed(2)} | ${(median(tb) / median(ta)).toFixed(2)} |`);
console.log(`\nRatio of each round's pair: median ${median(each).toFixed(2)}, `
  + `lowest ${Math.min(...each).toFixed(2)}, highest ${Math.max(...each).toFixed(2)}.`);
