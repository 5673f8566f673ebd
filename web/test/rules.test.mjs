// SPDX-License-Identifier: GPL-3.0-or-later
// The item table as data in the page's engine, under node: a link's items
// (new ones, removed ones, rules) rank as the console ranks with the same
// item file; the links the engine writes read back as the same table; a
// link's bad item is refused in the console's words.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { binding, engine, native, nativeMissing } from './harness.mjs';

const START = { ad: '100', aps: '0.8', gain: '0.625', armor: '100', pb: '55', mq: '50', sx: '45', n: '1' };

let kv, dir;
before(async () => {
  kv = await engine();
  dir = mkdtempSync(join(tmpdir(), 'kv-items-'));
});
after(() => {
  kv.useItems([]);
  rmSync(dir, { recursive: true, force: true });
});

// The console's whole listing of builds of n with the item file's text.
function consoleAll(file, n, settings = '0\n0\n') {
  const path = join(dir, 'items.txt');
  writeFileSync(path, file);
  const r = spawnSync(native, ['-e', 'UTF-8', '--items', path], { input: `${settings}${n}\n/\n`, maxBuffer: 1 << 28 });
  if (r.error) throw new Error(nativeMissing() || r.error.message);
  assert.equal(r.status, 0, r.stderr.toString());
  return binding.listings(r.stdout.toString('utf8')).at(-1).rows.map(x => x.cells);
}

// A patch as a link's items, and the same as an item file.
const LINKS = ['黑切:-', '羊刀:25:50:0:0:穿透=0', '无尽:80:0:25:0:暴伤=250:叠穿=5', '神剑:50:20:10:5:真伤=2:价格=3400', '短:0:35:5:0:特效=12'];
const FILE = '黑切 -\n羊刀 25 50 0 0 穿透=0\n无尽 80 0 25 0 暴伤=250 叠穿=5\n神剑 50 20 10 5 真伤=2 价格=3400\n短 0 35 5 0 特效=12\n';

describe('items as data', () => {
  test('a link with items added and removed and rules changed ranks as the console with the same file', () => {
    assert.deepEqual(kv.useItems(LINKS), LINKS.map(() => ''));
    assert.equal(kv.items.length, 21);
    assert.ok(!kv.items.includes('黑切') && kv.items.at(-1) === '短');
    for (const n of ['1', '2', '5']) {
      assert.deepEqual(kv.settings({ ...START, n }), []);
      kv.rank();
      const want = consoleAll(FILE, n);
      assert.equal(want.length, n === '1' ? 21 : n === '2' ? 210 : 20349);
      assert.deepEqual(kv.all().rows.map(r => r.cells), want, `builds of ${n}`);
    }
  });

  test('the links the engine writes, and its file, give the same table back', () => {
    kv.useItems(LINKS);
    const links = kv.itemLinks(), file = kv.itemFile();
    // 羊刀 keeps its 真伤 8, which differs from nothing: only 穿透 is said.
    assert.deepEqual(links, ['无尽:80:0:25:0:叠穿=5:暴伤=250', '羊刀:25:50:0:0:穿透=0', '黑切:-', '神剑:50:20:10:5:真伤=2:价格=3400', '短:0:35:5:0:特效=12']);
    kv.useItems(links);
    assert.deepEqual(kv.itemLinks(), links);
    assert.equal(kv.itemFile(), file);
    // The console lists the same file for the same patch.
    writeFileSync(join(dir, 'items.txt'), FILE);
    const listed = spawnSync(native, ['-e', 'UTF-8', '--items', join(dir, 'items.txt'), '--list-items'], { input: '' });
    assert.equal(listed.stdout.toString('utf8').replace(/\r/g, ''), file);
  });

  test('a rule field sets the rule, an empty price none; the field of an answer is refused', () => {
    kv.useItems([]);
    const slots = kv.slots(), col = name => kv.itemFields.findIndex(f => f.name === name);
    assert.deepEqual(kv.itemFields.map(f => f.name), ['ad', 'adsp', 'crit', 'adbk1', '穿透', '叠穿', '特效', '真伤', '暴伤', '价格']);
    assert.deepEqual(kv.table()[slots.indexOf('羊刀')].slice(4), ['15', '0', '0', '8', '200', '']);
    assert.equal(kv.setItem(slots.indexOf('鞋子'), col('穿透'), '４０'), '');
    assert.deepEqual(kv.itemLinks(), ['鞋子:0:35:0:0:穿透=40']);
    assert.equal(kv.setItem(slots.indexOf('鞋子'), col('价格'), '900'), '');
    assert.equal(kv.setItem(slots.indexOf('鞋子'), col('价格'), ''), '');
    assert.deepEqual(kv.itemLinks(), ['鞋子:0:35:0:0:穿透=40']);
    assert.equal(kv.setItem(slots.indexOf('破败'), col('特效'), '5'), 'on-hit damage of this item is the answer to its question (0 to 10000)');
    assert.equal(kv.setItem(slots.indexOf('无尽'), col('暴伤'), '199'), 'critical damage out of range (200 to 1000)');
    kv.useItems([]);
  });

  test('prices: a build\'s total and 均伤 per 1,000 gold, in the CSV too, where every item of it has one', () => {
    kv.useItems(['无尽:80:0:25:0:价格=3400', '饮血:80:0:0:0:价格=3100']);
    assert.deepEqual(kv.settings({ ...START, n: '2' }), []);
    kv.rank();
    // 无尽饮血: ad 260, crit 25 * 1.25, ar 0.5: 均伤 0.8 * 260 * 1.3125 *
    // 0.5 = 136.50; 6,500 gold: 136.5 * 1000 / 6500 = 21.00 per 1,000.
    assert.deepEqual(kv.price('无尽饮血'), { total: '6500', perK: '21.00' });
    assert.equal(kv.price('无尽破败'), null, '破败 has no price');
    const csv = kv.csv().split('\n');
    assert.match(csv[0], /,NO,总价,每千金均伤$/);
    const row = csv.find(l => l.startsWith('无尽饮血,'));
    assert.match(row, /^无尽饮血,260,0\.800,25,0,0,136\.50,.*,6500,21\.00$/);
    assert.match(csv.find(l => l.startsWith('无尽破败,')), /,,$/);
    // Each row of the view, sorted or folded, carries its own build's prices.
    for (const [sort, same] of [['', false], ['da', false], ['-ad', true]]) {
      const { visible } = kv.view([], [], sort, same);
      const rows = kv.rows(0, visible);
      assert.equal(rows.length, same ? visible : 190);
      assert.ok(visible < 190 || !same, 'twins folded');
      for (const r of rows) {
        const p = kv.price(r.name);
        assert.deepEqual(r.prices, p ? [p.total, p.perK] : ['', ''], `${r.name}, sorted by ${sort || 'the console'}`);
      }
    }
    kv.view([], []);
    kv.useItems([]);
    kv.rank();
    assert.match(kv.csv().split('\n')[0], /,NO$/, 'no price, no column');
  });

  test('a bad item of a link is refused in the console\'s words, and the table stays', () => {
    // [link's item, reason]
    const cases = [
      ['无尽:80:0:25:0:穿甲=3', 'unknown key'],
      ['破败:40:25:0:0:特效=1', 'on-hit damage of this item is the answer to its question'],
      ['神剑:-', 'no such item to remove'],
      ['神剑a:1:2:3:4', 'not an item name: an item is named by 1 to 4 Chinese characters'],
      ['神剑:1:2:3', 'too few values: 3 where an item has 4'],
      ['黑切:40:0:0:0:叠穿=101', 'stacking penetration out of range (0 to 100)'],
      ['黑切:40:0:0:0#', 'not one item of a link'],
    ];
    for (const [x, why] of cases) {
      assert.deepEqual(kv.useItems(['鞋子:-', x]), ['', why], x);
      assert.deepEqual(kv.itemLinks(), ['鞋子:-'], x);
    }
    const many = '甲乙丙丁戊己庚辛壬癸子丑寅'.split('').map(c => `${c}剑:1:2:3:4`);
    assert.equal(kv.useItems(many).at(-1), 'more than 32 items');
    assert.equal(kv.items.length, 32);
    kv.useItems([]);
    assert.equal(kv.items.length, 20);
  });
});
