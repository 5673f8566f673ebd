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
import { address, binding, chromium, native, nativeMissing, pageRows, settled } from './harness.mjs';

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
  await p.click('#items-add button');
  await settled(p);
  await frame(p);
  assert.deepEqual((await address(p)).searchParams.getAll('it'), ['短剑:10:0:0:0:真伤=50']);
  assert.deepEqual(await pageRows(p), consolePage('短剑 10 0 0 0 真伤=50\n', 1));
  // A line the file's reader refuses adds nothing, and says why.
  await p.type('#items-new', '长剑 1 2 3');
  await p.click('#items-add button');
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
  // The whole list and a table without prices have the twelve alone.
  await p.click('#all');
  await settled(p);
  assert.equal((await p.$$eval('#ranking thead th', l => l.length)), 12);
});
