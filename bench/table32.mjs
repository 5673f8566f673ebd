#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's engine (build-web's WebAssembly, under node) with a table of
// 32 items against today's 20: a five-item pass to its first page, as the
// engine's pass alone and as the page's view (its order and its first
// rows), which the page makes for each new setting; timed in one run with
// two engines side by side, the two tables' passes interleaved (their
// order swapped each round, so that a change of load or a warmer cache
// hits both alike), each at a new armour so that every pass is searched
// and sorted anew. Prints the medians and their ratios (at most 17), and
// the ratios of each round's pair, lowest and highest, as a check of the
// spread.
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

// One pass to its first page at armour a: the console's (the search, the
// ranking and the listing's first page: kv_rank and kv_show) or the page's
// (its view in the console's order, no filter, as kv.view makes it, with
// the rows of its first page). Its time in ms, and its builds.
const ways = {
  pass(kv) {
    const builds = kv.rank();
    kv.show(0, kv.page);
    return builds;
  },
  view(kv) {
    const { total } = kv.view([], []);
    kv.rows(0, kv.page);
    return total;
  },
};
function pass(kv, a, way) {
  if (kv.settings({ ...kv.start, armor: String(a), n: '5' }).length) throw new Error('armour ' + a + ' refused');
  const t0 = performance.now();
  const builds = ways[way](kv);
  return [performance.now() - t0, builds];
}

// Two rounds first, unmeasured, so that both engines' memory is grown and
// their code compiled at its top tier. Each round a new armour for each
// pass, so that none is put back from the copy of one before.
for (let r = 0; r < 2; r++) for (const way in ways) pass(today, 300 + r, way), pass(big, 300 + r, way);
const got = {};
for (const way in ways) got[way] = { ta: [], tb: [], each: [], na: 0, nb: 0 };
for (let r = 0; r < runs; r++) {
  for (const [k, way] of Object.keys(ways).entries()) {
    const g = got[way], a = 1000 + 2 * r + k;
    let x, y;
    if (r % 2) [y, g.nb] = pass(big, a, way), [x, g.na] = pass(today, a, way);
    else [x, g.na] = pass(today, a, way), [y, g.nb] = pass(big, a, way);
    g.ta.push(x);
    g.tb.push(y);
    g.each.push(y / x);
  }
}

const ms = x => x.toFixed(2) + ' ms';
const n = x => x.toLocaleString('en');
const what = { pass: 'the pass (kv_rank, kv_show)', view: 'the page\'s view (kv.view, kv.rows)' };
console.log(`| page's engine, five-item pass to the first page (median of ${runs}) | builds | ${Object.values(what).join(' | ')} |`);
console.log(`|---|---|${Object.keys(ways).map(() => '---|').join('')}`);
const line = (label, builds, f) => console.log(`| ${label} | ${builds} | ${Object.keys(ways).map(w => f(got[w])).join(' | ')} |`);
line('today\'s 20 items', n(got.pass.na), g => ms(median(g.ta)));
line('32 items', n(got.pass.nb), g => ms(median(g.tb)));
line('ratio (at most 17)', (got.pass.nb / got.pass.na).toFixed(2), g => (median(g.tb) / median(g.ta)).toFixed(2));
line('ratio of each round\'s pair: lowest, highest', '', g => `${Math.min(...g.each).toFixed(2)}, ${Math.max(...g.each).toFixed(2)}`);
