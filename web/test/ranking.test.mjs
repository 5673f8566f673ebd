// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking as players read it, against the native console: every
// column sorted both ways, twins folded, the CSV parsed back, and the
// place (page, whole list, sort) kept by the address, a reload and Back;
// the headings explained on focus and on a tap; the Tab stops counted.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { address, chromium, consoleListings, engine, native, pageHead, pageRows, press, settled } from './harness.mjs';

const { tab } = chromium();
const PHONE = { width: 360, height: 740, hasTouch: true, isMobile: true };
// The start-up values: the console is given all four or none of them.
const START = { ad: '100', aps: '0.8', gain: '0.625', armor: '100' };

// ===== the console's listing, sorted and folded =====

// Each item's name (UTF-8) as the console's GBK bytes, one character a
// byte: a build's name sorts as its bytes.
const gbkOf = (() => {
  const run = enc => spawnSync(native, ['--list-items', ...enc], { encoding: 'latin1' }).stdout.split('\n').filter(l => l && !l.startsWith('#')).map(l => l.split('\t')[0]);
  const g = run([]), u = run(['-e', 'UTF-8']).map(n => Buffer.from(n, 'latin1').toString('utf8'));
  return new Map(u.map((n, k) => [n, g[k]]));
})();
const items = name => name.match(/../gu);
const bytes = name => items(name).map(w => gbkOf.get(w)).join('');

// The console's rows sorted by column k (0-11, or 12-13 for the prices
// priced() puts after them) lowest first, or highest first if down, as the
// figures read; ties, and figures that are no number (an empty price),
// after the rest in either way, keep the console's order.
function sorted(rows, k, down) {
  const key = r => (k === 0 ? bytes(r[0]) : k === 11 ? Number(r[11].replace('NO：', '')) : r[k] === '' ? NaN : Number(r[k]));
  return rows.map((r, at) => ({ r, at, v: key(r) })).sort((a, b) => {
    const na = Number.isNaN(a.v), nb = Number.isNaN(b.v);
    if (na || nb) return na - nb || a.at - b.at;
    const c = a.v < b.v ? -1 : a.v > b.v ? 1 : 0;
    return (down ? -c : c) || a.at - b.at;
  }).map(x => x.r);
}

// The console's rows with twins merged by their values: two items are
// twins when every build holding one of them lists the same figures as
// the build with the other in its place. Each set of builds that differ
// only by twins and list the same figures is one row, the first of them,
// with every item any of them holds: { row, held, size (its builds) }.
function merged(rows) {
  const names = [...gbkOf.keys()], set = r => items(r[0]).map(w => names.indexOf(w)).sort((a, b) => a - b);
  const figures = new Map(rows.map(r => [set(r).join(), r.slice(1, 11).join()]));
  const cls = names.map((_, a) => a);
  for (let a = 0; a < names.length; a++) {
    for (let b = a + 1; b < names.length; b++) {
      let twins = true, seen = 0;
      for (const r of rows) {
        const s = set(r);
        if (!s.includes(a) || s.includes(b)) continue;
        seen++;
        const other = s.map(x => (x === a ? b : x)).sort((x, y) => x - y).join();
        if (figures.get(other) !== r.slice(1, 11).join()) twins = false;
      }
      if (twins && seen && cls[b] === b) cls[b] = cls[a];
    }
  }
  const groups = new Map();
  for (const r of rows) {
    const key = set(r).map(x => cls[x]).sort((x, y) => x - y).join() + '|' + r.slice(1, 11).join();
    if (!groups.has(key)) groups.set(key, { row: r, held: new Set(), size: 0 });
    const g = groups.get(key);
    g.size++;
    for (const w of items(r[0])) g.held.add(w);
  }
  return [...groups.values()];
}

// ===== sorting =====

// An item table with prices, as a link gives it and as the console's item
// file: two items of one price (builds tied on 总价), two of price 0 (a
// total of 0: no 每千金均伤), the rest none (no price at all).
const PRICED = { 无尽: [80, 0, 25, 0, 3400], 饮血: [80, 0, 0, 0, 3400], 破败: [40, 25, 0, 0, 3000], 羊刀: [25, 50, 0, 0, 2600], 电刀: [0, 40, 25, 0, 0], 飓风: [0, 40, 25, 0, 0] };
// Six items made alike, so that builds of three tie by the dozen: twins
// in runs longer than a handful.
const ALIKE = Object.fromEntries(['幕刃', '幽梦', '夜刃', '暗影', '夺萃', '岚切'].map(w => [w, [50, 10, 10, 5]]));
// A table's links and its item file: each item's four values, then its
// price if it has one.
const linksOf = table => Object.entries(table).map(([w, v]) => `${w}:${v.slice(0, 4).join(':')}${v.length > 4 ? `:价格=${v[4]}` : ''}`);
const fileOf = table => Object.entries(table).map(([w, v]) => `${w} ${v.slice(0, 4).join(' ')}${v.length > 4 ? ` 价格=${v[4]}` : ''}\n`).join('');
const pricedLinks = linksOf(PRICED), pricedFile = fileOf(PRICED);

// The console's rows with the price table, each with its total from the
// file's prices and its 均伤 per 1,000 gold as the engine prints it (kv's
// price), both '' where an item of it has no price, the second '' for a
// total of 0.
function withPrices(kv, rows) {
  return rows.map(r => {
    const its = items(r[0]);
    if (!its.every(w => w in PRICED)) return [...r, '', ''];
    const total = its.reduce((a, w) => a + PRICED[w][4], 0);
    return [...r, String(total), total ? kv.price(r[0]).perK : ''];
  });
}

describe('sorted by any column, as the console\'s listing sorted so', () => {
  test('every column both ways, the prices\' too, with a filter and a folded view too, from the engine', async t => {
    const kv = await engine();
    const dir = mkdtempSync(join(tmpdir(), 'kelvora-prices-')), file = join(dir, 'items.txt');
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    for (const [q, words, same, table] of [[{ n: '3' }, [], false], [{ ...START, n: '2', armor: '250' }, ['饮血'], false],
      [{ ...START, n: '2' }, [], false, PRICED], [{ ...START, n: '3', armor: '60' }, ['无尽'], true, PRICED],
      [{ ...START, n: '3' }, [], true, ALIKE], [{ ...START, n: '4', armor: '60' }, [], true]]) {
      const priced = table === PRICED;
      if (table) writeFileSync(file, fileOf(table));
      kv.useItems(table ? linksOf(table) : []);
      kv.settings({ ...kv.start, ...q });
      kv.rank();
      const listed = consoleListings(q, words, ['/'], table ? ['--items', file] : []).at(-1).rows;
      const all = priced ? withPrices(kv, listed) : listed;
      const want = same ? merged(all).map(g => g.row) : all;
      if (table === ALIKE) assert.ok(merged(all).some(g => g.size > 8), 'twins in runs longer than a handful');
      assert.deepEqual(kv.columns.slice(12).map(c => c.head), priced ? ['总价', '每千金均伤'] : []);
      kv.columns.forEach(({ key }, k) => {
        for (const down of [false, true]) {
          const sort = (down ? '-' : '') + key;
          const { visible } = kv.view(words, [], sort, same);
          const got = kv.rows(0, visible).map(r => [...r.cells.slice(1), ...(r.prices ?? [])]);
          assert.deepEqual(got, sorted(want, k, down).map(r => r.slice(1)), `${JSON.stringify(q)} ${words} sort=${sort} same=${same}`);
        }
      });
    }
    // The pass filtered since the view was made (the last settings above):
    // the view follows, in the order asked for last.
    kv.view([], [], '-aps');
    kv.filter('鞋子');
    const rows = kv.rows(0, 1e6);
    assert.deepEqual(rows.map(r => r.cells.slice(1)), sorted(consoleListings({ ...START, n: '4', armor: '60' }, ['鞋子']).at(-1).rows, 2, true).map(r => r.slice(1)));
  });

  test('a heading pressed sorts, says so, and the address reopens the sorted view', async t => {
    const q = { n: '3', f: '无尽' };
    const all = consoleListings(q, ['无尽']).at(-1).rows;
    const p = await tab(t, q);
    const press = async key => {
      await p.click(`#ranking thead button[data-col="${key}"]`);
      await settled(p);
    };
    const sortedAs = async () => p.$$eval('#ranking thead th', ths => ths.map(th => th.getAttribute('aria-sort')).filter(Boolean));
    await press('aps');
    assert.deepEqual(await pageRows(p), sorted(all, 2, true).slice(0, 20), 'highest attack speed first');
    assert.deepEqual(await sortedAs(), ['descending']);
    assert.equal((await address(p)).searchParams.get('sort'), '-aps');
    await press('aps');
    assert.deepEqual(await pageRows(p), sorted(all, 2, false).slice(0, 20), 'then lowest first');
    assert.deepEqual(await sortedAs(), ['ascending']);
    await press('aps');
    assert.deepEqual(await pageRows(p), all.slice(0, 20), 'then the console\'s order');
    assert.deepEqual(await sortedAs(), []);
    assert.equal((await address(p)).searchParams.get('sort'), null);

    // Reopened: sorted, on the page it was on; its chart follows the rows.
    const r = await tab(t, { ...q, sort: '-pct', p: '21' });
    assert.deepEqual(await pageRows(r), sorted(all, 5, true).slice(20, 40));
    assert.equal(await r.$eval('th[aria-sort="descending"] button', b => b.dataset.col), 'pct');
    await r.waitForSelector('#chart[aria-busy="false"]');
    const lines = await r.evaluate(() => window.kelvora.st.chart.curves.map(c => c.name));
    assert.deepEqual(lines.slice(0, 5), sorted(all, 5, true).slice(20, 25).map(x => x[0]), 'the chart\'s top five');
    // A sort the page does not know is the console's order.
    const u = await tab(t, { ...q, sort: 'nope' });
    assert.deepEqual(await pageRows(u), all.slice(0, 20));
  });

  test('the price headings sort as the others, and sort=price or sort=-perk reopens sorted', async t => {
    const dir = mkdtempSync(join(tmpdir(), 'kelvora-prices-')), file = join(dir, 'items.txt');
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    writeFileSync(file, pricedFile);
    const q = { ...START, n: '2' }, kv = await engine();
    kv.useItems(pricedLinks);
    kv.settings({ ...kv.start, ...q });
    kv.rank();
    const all = withPrices(kv, consoleListings(q, [], ['/'], ['--items', file]).at(-1).rows);
    const p = await tab(t, { ...q, it: pricedLinks });
    assert.equal(await p.$eval('#ranking thead button[data-col="perk"]', b => b.getAttribute('aria-describedby')), 'col-13');
    await p.click('#ranking thead button[data-col="perk"]');
    await settled(p);
    assert.deepEqual(await pageRows(p), sorted(all, 13, true).slice(0, 20), 'most 均伤 per 1,000 gold first');
    assert.equal((await address(p)).searchParams.get('sort'), '-perk');
    assert.equal(await p.$eval('th[aria-sort="descending"] button', b => b.dataset.col), 'perk');
    for (const [sort, k, down] of [['price', 12, false], ['-perk', 13, true]]) {
      const r = await tab(t, { ...q, it: pricedLinks, sort, p: '21' });
      assert.deepEqual(await pageRows(r), sorted(all, k, down).slice(20, 40), `sort=${sort}`);
      assert.equal(await r.$eval(`th[aria-sort="${down ? 'descending' : 'ascending'}"] button`, b => b.dataset.col), sort.replace('-', ''));
      if (down) {
        // The table put back: no price, no price column, the console's order.
        await press(r, '#items-reset');
        await settled(r);
        assert.deepEqual(await pageRows(r), consoleListings(q).at(-1).rows.slice(0, 20));
        assert.equal((await address(r)).searchParams.get('sort'), null);
      }
    }
  });
});

test('in 全部显示 a heading sorts the whole list, which stays open, from its top', async t => {
  const q = { ...START, n: '2' };
  const all = consoleListings(q).at(-1).rows;
  const p = await tab(t, q);
  await p.click('#all');
  await settled(p);
  await p.click('#ranking thead button[data-col="hit"]');
  await settled(p);
  assert.equal(await p.$eval('#all', b => b.getAttribute('aria-pressed')), 'true');
  const shown = await pageRows(p);
  assert.deepEqual(shown, sorted(all, 7, true).slice(0, shown.length));
  const link = await address(p);
  assert.deepEqual([link.searchParams.get('all'), link.searchParams.get('sort')], ['1', '-hit']);
});

// ===== twins =====

describe('twins folded', () => {
  test('?n=5&armor=60&same=1: each set of twins once, as the console\'s listing merged by values', async t => {
    const q = { ...START, n: '5', armor: '60' };
    const groups = merged(consoleListings(q).at(-1).rows);
    const p = await tab(t, { ...q, same: '1' });
    const kv = p.evaluate.bind(p);
    const rows = await kv(() => {
      const { st } = window.kelvora;
      return st.kv.rows(0, st.view.visible).map(r => r.cells);
    });
    assert.equal(rows.length, groups.length);
    assert.ok(groups.length < 15504, 'some builds are twins');
    rows.forEach((r, k) => {
      const g = groups[k];
      assert.deepEqual(r.slice(1), g.row.slice(1), `row ${k + 1}`);
      assert.deepEqual(new Set(r[0].split('/').join('').match(/../gu)), g.held, `row ${k + 1}: ${r[0]}`);
    });
    assert.deepEqual(await pageRows(p), rows.slice(0, 20), 'the first page shows those rows, names folded');
    assert.match(await p.$eval('#status', e => e.textContent), new RegExp(`${groups.length} 行`));
    assert.equal(await p.$eval('#same', e => e.getAttribute('aria-pressed')), 'true');
    // Off: the console's rows, and the line says how many have a twin.
    await p.click('#same');
    await settled(p);
    const plain = consoleListings(q).at(-1).rows;
    assert.deepEqual(await pageRows(p), plain.slice(0, 20));
    assert.equal((await address(p)).searchParams.get('same'), null);
    // A build has a twin when the row its set of twins is folded into
    // holds more than it.
    const size = new Map();
    for (const g of groups) for (const r of plain) if (g.held.size && items(r[0]).every(w => g.held.has(w)) && r.slice(1, 11).join() === g.row.slice(1, 11).join()) size.set(r[0], g.size);
    const twins = plain.slice(0, 20).filter(r => size.get(r[0]) > 1).length;
    assert.ok(twins >= 10, `${twins} of the first 20 have a twin`);
    assert.match(await p.$eval('#twins', e => e.textContent), new RegExp(`本页 ${twins} 个组合`));
  });
});

describe('twins follow the values in force', () => {
  test('an item table that makes 幕刃 equal to 幽梦 folds them too, as the console\'s listing with that table merged', async t => {
    const dir = mkdtempSync(join(tmpdir(), 'kelvora-twins-')), file = join(dir, 'items.txt');
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    writeFileSync(file, '幕刃 55 0 0 18\n');
    const q = { ...START, n: '3' };
    const all = consoleListings(q, [], ['/'], ['--items', file]).at(-1).rows;
    const groups = merged(all);
    const p = await tab(t, { ...q, same: '1', it: '幕刃:55:0:0:18' });
    const rows = await p.evaluate(() => window.kelvora.st.kv.rows(0, 1e6).map(r => r.cells));
    assert.equal(rows.length, groups.length);
    rows.forEach((r, k) => assert.deepEqual(r.slice(1), groups[k].row.slice(1), `row ${k + 1}`));
    assert.ok(rows.some(r => r[0].includes('幕刃/幽梦')), '幕刃 and 幽梦 are twins now');
    const plain = merged(consoleListings(q).at(-1).rows);
    assert.ok(plain.length > groups.length, 'more builds fold than with the built-in items');
  });
});

// ===== the CSV =====

test('the CSV of a sorted view reads back as numbers, under distinct headings, with a name that says what it holds', async t => {
  const q = { ...START, n: '2', armor: '150', f: '无尽', sort: '-crit' };
  const p = await tab(t, q);
  await p.focus('#csv');
  const [name, text] = await p.$eval('#csv', async a => [a.download, new TextDecoder('utf-8', { ignoreBOM: true }).decode(await (await fetch(a.href)).arrayBuffer())]);
  assert.equal(name, 'kelvora-n2-armor150-f无尽-by-crit-desc.csv');
  assert.equal(text.charCodeAt(0), 0xfeff, 'a byte-order mark');
  const [head, ...lines] = text.slice(1).split('\n');
  assert.equal(lines.pop(), '');
  const heads = head.split(',');
  assert.deepEqual(heads, (await pageHead(p))[0]);
  assert.equal(new Set(heads).size, 12);
  const want = sorted(consoleListings(q, ['无尽']).at(-1).rows, 3, true);
  assert.equal(lines.length, want.length);
  lines.forEach((l, k) => {
    const f = l.split(',');
    for (const v of f.slice(1)) assert.ok(/^-?\d+(\.\d+)?$/.test(v), `${v} is a number`);
    assert.deepEqual([f[0], ...f.slice(1).map(Number)], [want[k][0], ...want[k].slice(1, 11).map(Number), Number(want[k][11].replace('NO：', ''))]);
  });
});

// ===== the place =====

test('下一页 twice then a reload, 全部显示 then a reload, Back after 下一页: the same rows', async t => {
  const q = { n: '3' };
  const all = consoleListings(q).at(-1).rows;
  const p = await tab(t, q);
  await p.click('#next');
  await settled(p);
  await p.click('#next');
  await settled(p);
  assert.equal((await address(p)).searchParams.get('p'), '41');
  await p.reload();
  await settled(p);
  assert.deepEqual(await pageRows(p), all.slice(40, 60), 'rows 41-60');
  assert.equal(await p.$eval('#where', e => e.textContent), '41–60 / 1140');
  await p.goBack();
  await settled(p);
  assert.deepEqual(await pageRows(p), all.slice(20, 40), 'Back: the page before');
  await p.goForward();
  await settled(p);
  assert.deepEqual(await pageRows(p), all.slice(40, 60), 'Forward');

  await p.click('#all');
  await settled(p);
  assert.equal((await address(p)).searchParams.get('all'), '1');
  await p.reload();
  await settled(p);
  assert.equal(await p.$eval('#all', b => b.getAttribute('aria-pressed')), 'true');
  assert.equal(await p.evaluate(() => window.kelvora.st.all), true);
  assert.deepEqual(await pageRows(p), all.slice(0, (await pageRows(p)).length), 'the whole list from its top');
  await p.goBack();
  await settled(p);
  assert.deepEqual(await pageRows(p), all.slice(40, 60), 'Back from the whole list');

  // Past the end: the last page.
  const e = await tab(t, { ...q, p: '5000' });
  assert.deepEqual(await pageRows(e), all.slice(1120));
  assert.equal(await e.$eval('#next', b => b.disabled), true);
});

// ===== explained, and reached =====

test('a heading is explained on focus and on a tap at 360 px, and closed by Escape or a tap elsewhere', async t => {
  const p = await tab(t, { n: '2' }, PHONE);
  const tip = () => p.$eval('#coltip', e => (e.hidden ? null : [e.textContent, e.getBoundingClientRect().right <= innerWidth + 0.5]));
  // ad: a heading of the first screen (the box holds 均伤 at its right
  // edge, the columns before it that fit whole between).
  await p.tap('#ranking thead button[data-col="ad"]');
  await settled(p);
  const help = await p.$eval('#col-1', e => e.textContent);
  assert.deepEqual(await tip(), [help, true], 'a tap explains, within the screen');
  assert.equal(await p.$eval('#ranking thead button[data-col="ad"]', b => b.getAttribute('aria-describedby')), 'col-1');
  assert.equal((await address(p)).searchParams.get('sort'), '-ad', 'and sorts');
  await p.tap('#h-result');
  assert.equal(await tip(), null, 'a tap elsewhere closes it');
  // The focus scrolls the box to the heading: the tip is read once the
  // frame after it has handled that scroll.
  await p.focus('#ranking thead button[data-col="onhit"]');
  await p.evaluate(() => new Promise(r => requestAnimationFrame(r)));
  assert.equal((await tip())[0], await p.$eval('#col-9', e => e.textContent), 'the focus explains');
  await p.keyboard.press('Escape');
  assert.equal(await tip(), null, 'Escape closes it');
});

test('the page\'s Tab stops: each row of item buttons and the row of headings is one, the arrows move within', async t => {
  const p = await tab(t, { n: '2', pin: '无尽羊刀' });
  // Every stop, by Tab from the top until the focus comes round.
  const stops = await p.evaluate(() => {
    const all = [...document.querySelectorAll('a[href], button, input, [tabindex]')]
      .filter(e => e.tabIndex >= 0 && !e.disabled && !e.closest('[inert],[hidden]') && e.getClientRects().length);
    return all.map(e => e.closest('[id]').id);
  });
  const count = id => stops.filter(s => s === id).length;
  for (const id of ['items', 'out-items', 'own-items']) assert.equal(count(id), 1, id);
  assert.equal(stops.filter(s => s === 'ranking').length, 1 + 20, 'the headings, then the ☆ of each row');
  const names = (await engine()).items, word = () => p.evaluate(() => document.activeElement.dataset.word);
  await p.focus('#items button');
  await p.keyboard.press('ArrowRight');
  assert.equal(await word(), names[1]);
  await p.keyboard.press('End');
  assert.equal(await word(), names[19]);
  await p.keyboard.press('Home');
  await p.keyboard.press('ArrowLeft');
  assert.equal(await word(), names[0], 'the row\'s first stays first');
  await p.keyboard.press('Space');
  await settled(p);
  assert.deepEqual(await p.evaluate(() => window.kelvora.st.words), [names[0]]);
  await p.keyboard.press('Tab');
  assert.equal(await p.evaluate(() => document.activeElement.closest('#items')), null, 'one Tab leaves the row');
  console.log(`# Tab stops: ${stops.length}`);
});

test('at 360 px the first screen of ?n=5 shows every cell whole: the held 均伤 covers none', async t => {
  const p = await tab(t, { n: '5' }, PHONE);
  const cut = await p.evaluate(() => {
    const box = document.getElementById('box').getBoundingClientRect();
    const bad = [];
    for (const tr of document.querySelectorAll('#ranking thead tr, #ranking tbody tr')) {
      const held = tr.cells[6].getBoundingClientRect();
      [...tr.cells].forEach((c, k) => {
        const r = c.getBoundingClientRect();
        // Whole beside it, or out of sight behind it or past the box (less
        // than a pixel of a cell's padding aside).
        if (k === 6 || r.right <= held.left + 1 || r.left >= held.left - 1) return;
        bad.push(`${k}: ${c.textContent} ${r.left}-${r.right} under ${held.left}`);
      });
    }
    return { bad, heldRight: document.querySelector('#ranking thead th:nth-child(7)').getBoundingClientRect().right <= box.right };
  });
  assert.deepEqual(cut, { bad: [], heldRight: true });
});

test('an emptied field is said to be empty, with its range; the chart\'s marks carry their armour and name the leader on focus', async t => {
  const p = await tab(t, { n: '2' }, PHONE);
  await p.$eval('#f-ad', e => {
    e.value = '';
    e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'deleteContentBackward' }));
  });
  await settled(p);
  const range = (await engine()).fields.find(f => f.name === 'ad').range;
  assert.match(await p.$eval('#line', e => e.textContent), new RegExp(`^攻击力 100（空着，应为 ${range}）　`));

  await p.waitForSelector('#chart g.pass');
  const passes = await p.evaluate(() => window.kelvora.st.lead.passes.filter(m => m.at <= 300));
  assert.ok(passes.length > 0, 'the lead changes somewhere');
  const marks = await p.$$eval('#chart g.pass', gs => gs.map(g => [Number(g.dataset.at), g.querySelector('text.at').textContent, g.getAttribute('aria-label')]));
  assert.deepEqual(marks, passes.map(m => [m.at, String(m.at), `敌方护甲 ${m.at} 起领先：${m.name}`]));
  // What the mark says, once the frame after a tap has styled it.
  const who = () => p.$eval('#chart g.pass text.who', e => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() =>
    r([e.textContent, getComputedStyle(e).display !== 'none'])))));
  assert.equal((await who())[1], false, 'the name shows only when asked');
  await p.tap('#chart g.pass .hit');
  assert.deepEqual(await who(), [passes[0].name + ' 起领先', true], 'on a tap');
  await p.evaluate(() => document.activeElement.blur());
  await p.mouse.move(0, 0);
  assert.equal((await who())[1], false);
  await p.$eval('#chart g.pass', g => g.focus());
  assert.deepEqual(await who(), [passes[0].name + ' 起领先', true], 'on focus');
});
