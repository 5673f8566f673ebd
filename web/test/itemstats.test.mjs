// SPDX-License-Identifier: GPL-3.0-or-later
// The item section with items as data, in Chromium: a link that adds an
// item, removes one and changes a rule ranks as the console with the same
// item file; the section shows each rule as a field, removes an item and
// puts it back, and adds one from a line typed as the file writes it,
// each carried in the address.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { address, binding, cells, chromium, native, nativeMissing, pageRows, press, settled } from './harness.mjs';

const c = chromium();
const DESK = { width: 1280, height: 900 };
let dir;
before(() => { dir = mkdtempSync(join(tmpdir(), 'kv-itemstats-')); });
after(() => rmSync(dir, { recursive: true, force: true }));

// The console's first page of builds of n with the item file's text.
function consolePage(file, n) {
  const path = join(dir, 'items.txt');
  writeFileSync(path, file);
  const r = spawnSync(native, ['-e', 'UTF-8', '--items', path], { input: `0\n0\n${n}\n` });
  if (r.error) throw new Error(nativeMissing() || r.error.message);
  return binding.listings(r.stdout.toString('utf8')).at(-1).rows.map(x => x.cells);
}

const frame = p => p.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));

test('a link with an item added, one removed and a rule changed ranks as the console with that file', async t => {
  const its = ['黑切:-', '神剑:50:20:10:5:真伤=2', '无尽:80:0:25:0:暴伤=300'];
  const p = await c.tab(t, { n: '2', it: its }, DESK);
  assert.deepEqual(await pageRows(p), consolePage('黑切 -\n神剑 50 20 10 5 真伤=2\n无尽 80 0 25 0 暴伤=300\n', 2));
  // Every rule a column; 神剑 a row of its own; 黑切 crossed out, to be put back.
  const head = await p.$$eval('#items-table thead th', l => l.map(e => e.textContent));
  assert.deepEqual(head, ['装备', 'ad', 'adsp', 'crit', 'adbk1', '穿透', '叠穿', '特效', '真伤', '暴伤', '价格', '去掉']);
  const row = name => p.$$eval('#items-table tbody tr', (l, n) => {
    const tr = l.find(r => r.cells[0].textContent === n);
    return tr && { gone: tr.classList.contains('gone'), values: [...tr.querySelectorAll('input')].map(i => i.value), button: tr.querySelector('button').textContent };
  }, name);
  assert.deepEqual(await row('神剑'), { gone: false, values: ['50', '20', '10', '5', '0', '0', '0', '2', '200', ''], button: '去掉' });
  assert.equal((await row('黑切')).gone, true);
  assert.equal((await row('黑切')).button, '恢复');
  assert.ok(await p.$eval('#items', e => [...e.children].some(b => b.textContent === '神剑')), 'an item button for the item added');
  assert.ok(await p.$eval('#items', e => ![...e.children].some(b => b.textContent === '黑切')), 'none for the item removed');
});

test('an item removed and put back by its button, and one added from a typed line, in the address', async t => {
  const p = await c.tab(t, { n: '1' }, DESK);
  const drop = name => p.$$eval('#items-table button.drop', (l, n) => l.find(b => b.dataset.name === n).click(), name);
  await drop('无尽');
  await settled(p);
  await frame(p);
  assert.deepEqual((await address(p)).searchParams.getAll('it'), ['无尽:-']);
  assert.deepEqual(await pageRows(p), consolePage('无尽 -\n', 1));
  await drop('无尽');
  await settled(p);
  await frame(p);
  assert.deepEqual((await address(p)).searchParams.getAll('it'), []);
  await p.type('#items-new', '短剑 10 0 0 0 真伤=50');
  await press(p, '#items-add button');
  await settled(p);
  await frame(p);
  assert.deepEqual((await address(p)).searchParams.getAll('it'), ['短剑:10:0:0:0:真伤=50']);
  assert.deepEqual(await pageRows(p), consolePage('短剑 10 0 0 0 真伤=50\n', 1));
  // A line the file's reader refuses adds nothing, and says why.
  await p.type('#items-new', '长剑 1 2 3');
  await press(p, '#items-add button');
  await frame(p);
  assert.match(await p.$eval('#items-add-msg', e => e.textContent), /too few values: 3 where an item has 4/);
  assert.deepEqual((await address(p)).searchParams.getAll('it'), ['短剑:10:0:0:0:真伤=50']);
});

test('prices: two columns after the twelve, a build\'s total and 均伤 per 1,000 gold, empty where an item has none', async t => {
  const p = await c.tab(t, { n: '1', it: ['无尽:80:0:25:0:价格=3400'] }, DESK);
  const head = await p.$$eval('#ranking thead th', l => l.map(e => e.textContent));
  assert.deepEqual(head.slice(12), ['总价', '每千金均伤']);
  const rows = await pageRows(p);
  // 无尽 alone: 均伤 94.50 for 3,400 gold: 94.5 * 1000 / 3400 = 27.79.
  assert.deepEqual(rows[0].slice(0, 1).concat(rows[0].slice(6, 7), rows[0].slice(12)), ['无尽', '94.50', '3400', '27.79']);
  assert.deepEqual(rows[1].slice(12), ['', ''], '破败 has no price');
  // The whole list has them too; a table without prices has the twelve alone.
  await p.click('#all');
  await settled(p);
  assert.equal((await p.$$eval('#ranking thead th', l => l.length)), 14);
  assert.deepEqual((await pageRows(p))[0].slice(12), ['3400', '27.79']);
  await p.click('#all');
  await settled(p);
  await press(p, '#items-reset');
  await settled(p);
  await frame(p);
  assert.deepEqual((await address(p)).searchParams.getAll('it'), []);
  assert.equal((await p.$$eval('#ranking thead th', l => l.length)), 12);
  assert.ok((await pageRows(p)).every(r => r.length === 12));
});

// The console's whole ranking of builds of n with the item file's text:
// its rows' cells.
function consoleAll(file, n) {
  const path = join(dir, 'items.txt');
  writeFileSync(path, file);
  const r = spawnSync(native, ['-e', 'UTF-8', '--items', path], { input: `0\n0\n${n}\n/\n`, maxBuffer: 1 << 26 });
  if (r.error) throw new Error(nativeMissing() || r.error.message);
  return binding.listings(r.stdout.toString('utf8')).at(-1).rows.map(x => x.cells);
}

test('prices in the whole list, the next item and the order to buy, as the console\'s figures and the file\'s prices give them', async t => {
  // Five items priced, one of them a new one; every other item has none.
  const price = { 无尽: 3400, 饮血: 3100, 破败: 3000, 羊刀: 2600, 神剑: 2500 };
  const its = ['无尽:80:0:25:0:价格=3400', '饮血:80:0:0:0:价格=3100', '破败:40:25:0:0:价格=3000', '羊刀:25:50:0:0:价格=2600',
    '神剑:50:20:10:5:真伤=2:价格=2500'];
  const file = '无尽 80 0 25 0 价格=3400\n饮血 80 0 0 0 价格=3100\n破败 40 25 0 0 价格=3000\n羊刀 25 50 0 0 价格=2600\n'
    + '神剑 50 20 10 5 真伤=2 价格=2500\n';
  const items = name => name.match(/../g);
  const total = name => (items(name).every(it => it in price) ? items(name).reduce((a, it) => a + price[it], 0) : null);
  const byName = new Map(consoleAll(file, 2).map(r => [r[0], r]));
  // A row's prices: the sum of its items', and the console's 均伤 per 1,000
  // gold within what the 均伤's two printed decimals leave open.
  const check = row => {
    const want = byName.get(row[0]), sum = total(row[0]);
    assert.deepEqual(row.slice(0, 12), want, row[0]);
    if (sum === null) return assert.deepEqual(row.slice(12), ['', ''], row[0]);
    assert.equal(row[12], String(sum), row[0]);
    assert.match(row[13], /^\d+\.\d\d$/, row[0]);
    assert.ok(Math.abs(Number(row[13]) - Number(want[6]) * 1000 / sum) <= 0.005 + 5 / sum + 1e-9, `${row[0]}: ${row[13]}`);
  };
  const p = await c.tab(t, { n: '2', it: its, own: ['无尽'], pin: ['无尽魔切'] }, DESK);
  await p.click('#all');
  await settled(p);
  await frame(p);
  assert.deepEqual((await p.$$eval('#ranking thead th', l => l.map(e => e.textContent))).slice(12), ['总价', '每千金均伤']);
  let seen = await pageRows(p);
  assert.ok(seen.length > 5);
  seen.forEach(check);
  // Scrolled to its end, the rows drawn anew for the builds in view.
  await p.$eval('#box', b => { b.scrollTop = b.scrollHeight; });
  await p.waitForFunction(() => document.querySelector('#ranking tbody tr:last-child th')?.textContent !== '');
  await settled(p);
  await frame(p);
  seen = await pageRows(p);
  assert.ok(seen.some(r => r[11] === 'NO：' + byName.size || r[11].endsWith('：' + byName.size)), 'the last build in view');
  seen.forEach(check);
  assert.ok(seen.some(r => r[12] === '') && byName.size > seen.length, 'builds with and without prices');

  // The next item after 无尽: a price column beside the gain, the item's
  // price where both items of the build have one.
  await p.waitForSelector('#upgrades[aria-busy="false"]');
  assert.deepEqual(await p.$$eval('#upgrades thead th', l => l.map(e => e.textContent)), ['装备', '组合', '均伤', '提升', '价格', 'NO']);
  const ups = await cells(p, '#upgrades tbody:not(.held) tr');
  assert.equal(ups.length, 20);
  for (const r of ups) {
    assert.equal(r[1], byName.get(r[1])[0]);
    assert.equal(r[4], total(r[1]) === null ? '' : String(price[r[0]]), r[1]);
  }
  assert.deepEqual((await cells(p, '#upgrades tbody.held tr'))[0].slice(3, 5), ['—', '—']);

  // The order to buy the first build: each step's item's price beside its
  // gain, where every item of that build has one; for a pin whose build
  // has an item without one, none.
  await p.waitForSelector('#order[aria-busy="false"] li');
  const steps = await p.$$eval('#order li', l => l.map(li => [li.querySelector('b').textContent, li.querySelector('.price')?.textContent ?? null]));
  const top = [...byName.values()][0][0];
  assert.notEqual(total(top), null, `the first build, ${top}, has prices`);
  assert.deepEqual(steps.map(s => s[0]).sort(), items(top).sort());
  assert.deepEqual(steps.map(s => s[1]), steps.map(s => price[s[0]] + ' 金'));
  assert.equal(await p.$$eval('#pin-orders details[data-name="无尽魔切"] li', l => l.length), 2);
  assert.equal(await p.$$eval('#pin-orders details[data-name="无尽魔切"] li .price', l => l.length), 0, '魔切 has no price');
});
