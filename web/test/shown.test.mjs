// SPDX-License-Identifier: GPL-3.0-or-later
// The answers as a player reads them, each checked against the native
// console: the leaders at every 15th armour by the shown 均伤, the builds
// that complete the items held, the order to buy the top build and a pinned
// one, a pin of another size than 组合数, the leaders when the page's
// worker never answers, and every pinned build's gap over whole passes.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { cells, chromium, consoleListings, engine, gain } from './harness.mjs';

const { tab } = chromium();

// ===== the console's side =====

const itemsOf = name => name.match(/../g);
const list = v => [].concat(v ?? []);
const START = { ad: '100', aps: '0.8', gain: '0.625', armor: '100' };

// The console's whole ranking of builds of n items for these settings.
const ranking = (q, n) => consoleListings({ ...START, ...q, n: String(n) }).at(-1).rows;

// The console's listing after the link's filter words, without the builds
// that hold an item left out.
function consoleView(q) {
  const out = list(q.x);
  return consoleListings({ ...START, ...q }, list(q.f)).at(-1).rows.filter(r => !itemsOf(r[0]).some(it => out.includes(it)));
}

// The order to buy the build of that name as the console's rankings give
// it: each step the first build of k items that holds the items before and
// only items of the build; [item, build, 均伤, gain, NO].
function consoleOrder(q, name) {
  const items = itemsOf(name), steps = [];
  let have = [], before = '';
  for (let k = 1; k <= items.length; k++) {
    const r = ranking(q, k).find(r => have.every(it => itemsOf(r[0]).includes(it)) && itemsOf(r[0]).every(it => items.includes(it)));
    steps.push([itemsOf(r[0]).find(it => !have.includes(it)), r[0], r[6], before && gain(r[6], before), r[11]]);
    have = itemsOf(r[0]);
    before = r[6];
  }
  return steps;
}

// ===== the page's side =====

// The runs of #leaders, once worked out.
async function pageRuns(page) {
  await page.waitForSelector('#leaders[aria-busy="false"]');
  return page.$$eval('#leaders li', l => l.map(e => ({
    from: Number(e.dataset.from), to: Number(e.dataset.to), names: [...e.querySelectorAll('b')].map(b => b.textContent),
  })));
}

// The steps of an order list as [item, build, 均伤, gain, NO].
const pageOrder = (page, ol) => page.$$eval(ol + ' li', l => l.map(li => [
  li.querySelector('b').textContent, li.querySelector('.build').textContent, li.querySelector('.da').textContent,
  li.querySelector('.gain')?.textContent ?? '', li.querySelector('.no').textContent.replace(/（.*/, '')]));

// ===== the checks =====

// The leaders at every 15th armour: the run that covers it names exactly
// the builds the console shows with its first row's 均伤, the console's
// first at the run's start first; at most a dozen runs.
async function leaders(page, q) {
  const runs = await pageRuns(page);
  assert.ok(runs.length <= 12, `${runs.length} runs`);
  for (let armor = 0; armor <= 300; armor += 15) {
    const rows = consoleView({ ...q, armor: String(armor) });
    const run = runs.find(r => r.from <= armor && armor <= r.to);
    assert.deepEqual(run.names.slice().sort(), rows.filter(r => r[6] === rows[0][6]).map(r => r[0]).sort(), `the top at armour ${armor}`);
  }
  for (const run of runs) assert.equal(run.names[0], consoleView({ ...q, armor: String(run.from) })[0][0], `the first at armour ${run.from}`);
}

// The builds that complete the items held: the console's best of 组合数
// holding them and none left out, ten and those tied with the tenth, each
// with the gain of its shown 均伤 over the held build's.
async function complete(page, q) {
  const own = list(q.own), out = list(q.x);
  const base = ranking(q, own.length).find(r => itemsOf(r[0]).every(it => own.includes(it)))[6];
  const all = ranking(q, Number(q.n)).filter(r => own.every(it => itemsOf(r[0]).includes(it)) && !itemsOf(r[0]).some(it => out.includes(it)));
  const want = all.filter((r, i) => i < 10 || r[6] === all[9][6]);
  await page.waitForSelector('#complete[aria-busy="false"]');
  assert.deepEqual(await cells(page, '#complete tbody tr'), want.map(r => [...r, gain(r[6], base)]));
}

// The order to buy the view's first build, and that of each pinned build.
async function order(page, q) {
  await page.waitForSelector('#order[aria-busy="false"]');
  assert.deepEqual(await pageOrder(page, '#order'), consoleOrder(q, consoleView(q)[0][0]));
  for (const name of list(q.pin)) assert.deepEqual(await pageOrder(page, `#pin-orders details[data-name="${name}"] ol`), consoleOrder(q, name));
}

// A pin of another size: its row among builds of its size, its gap from the
// view's first marked as against another size, and its line in the chart.
async function pinned(page, q) {
  const name = q.pin, own = itemsOf(name).length;
  const row = ranking(q, own).find(r => r[0] === name), top = consoleView(q)[0];
  const [points, pct] = gain(row[6], top[6]).split(' ');
  assert.deepEqual(await cells(page, '#pinned tbody tr'), [[...row, `${points}（${pct.slice(1, -1)}，${own} 件对 ${q.n} 件）`]]);
  assert.equal(await page.$eval('#absent', e => e.textContent), '');
  await page.waitForSelector('#chart[aria-busy="false"]');
  assert.ok(await page.$(`#chart path[data-name="${name}"]`), 'its line in the chart');
  await order(page, q);
}

// The leaders with a worker that never answers: shown within 15 s of the
// page's start, and right.
async function silent(page, q) {
  const t0 = Date.now();
  await page.waitForSelector('#leaders[aria-busy="false"] li', { timeout: 15000 });
  assert.ok(Date.now() - t0 < 15000);
  await leaders(page, q);
}

// A worker that takes every message and never answers, nor fails.
function mute() {
  const real = window.Worker;
  window.Worker = function () {
    return new real(URL.createObjectURL(new Blob(['onmessage = () => {};'])));
  };
}

describe('answers read as shown, against the native console', () => {
  const cases = [
    ['the leaders at every 15th armour, two items', { n: '2' }, leaders],
    ['the leaders at every 15th armour, five items', { n: '5' }, leaders],
    ['the leaders at every 15th armour, other settings', { ad: '150', aps: '0.7', gain: '0.5', armor: '40', n: '3', x: '无尽' }, leaders],
    ['completing one item held, one left out, at four items', { n: '4', own: '无尽', x: '羊刀' }, complete],
    ['completing two items held at five items', { n: '5', own: ['无尽', '羊刀'] }, complete],
    ['completing three items held at three items: the held build alone', { n: '3', own: ['饮血', '破败', '幽梦'] }, complete],
    ['the order to buy the top build of three items', { n: '3' }, order],
    ['the order to buy the top build of five items', { n: '5' }, order],
    ['the order to buy the top of a filtered view and a pinned build', { n: '4', f: '岚切', pin: '破败魔切三项岚切' }, order],
    ['a two-item pin beside a five-item ranking', { n: '5', pin: '无尽羊刀' }, pinned],
    ['a three-item pin beside a filtered two-item ranking', { n: '2', f: '饮血', pin: '破败幽梦饮血' }, pinned],
    ['the leaders when the worker never answers', { n: '5' }, silent, mute],
  ];
  for (const [name, q, check, first] of cases) test(name, async t => check(await tab(t, q, undefined, first), q));

  test('the help says how the order to buy is found and how the leaders tie', async t => {
    const page = await tab(t, { n: '2' });
    assert.match(await page.$eval('#help-order', e => e.textContent), /购买顺序.*均伤最高/);
    assert.match(await page.$eval('#help-ties', e => e.textContent), /显示的均伤.*并列/);
  });
});

// ===== the engine alone =====

// Among them, at 100000 armour and 140 attack, percentages that fall on a
// half cent exactly, which go to the even cent.
test('every gap over every row of a pass is the difference of the shown figures', async () => {
  const kv = await engine();
  let seen = 0;
  for (const [n, armor, ad] of [['1', '0', '100'], ['2', '7', '57'], ['2', '333', '100'], ['3', '100', '90'], ['3', '5000', '140'], ['3', '100000', '140'], ['2', '100000', '100']]) {
    kv.settings({ ...kv.start, n, armor, ad });
    kv.rank();
    const rows = kv.all().rows, top = rows[0].cells[6];
    for (const r of rows) {
      const g = kv.gap(r.name);
      assert.equal(g.percent ? `${g.points} (${g.percent})` : g.points, gain(r.cells[6], top), `${n} items, armour ${armor}: ${r.name}`);
      seen++;
    }
  }
  assert.equal(seen, 20 + 190 * 3 + 1140 * 3);
});
