// SPDX-License-Identifier: GPL-3.0-or-later
// The item table on the page against the native console's item file
// (--items, --list-items): files read and refused in the console's words
// by the page's engine, the ranking and the answers that follow a table
// read, and in headless Chromium the section's fields, it= links, the
// saved file and the picked one, a restarted engine, and axe-core.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { address, chromium, consoleListings, engine, faulty, native, pageRows, paste, press, settled } from './harness.mjs';

// ===== files =====

const dir = mkdtempSync(join(tmpdir(), 'kelvora-items-'));
after(() => rmSync(dir, { recursive: true, force: true }));

// Writes a file of that name (text as UTF-8, or bytes) in dir; its path.
function file(name, content) {
  const path = join(dir, name);
  writeFileSync(path, content);
  return path;
}

// The console run in dir on a file named there: its status and outputs.
function run(args, input = '') {
  const r = spawnSync(native, args, { cwd: dir, input, maxBuffer: 1 << 26 });
  if (r.error) throw r.error;
  return { status: r.status, out: r.stdout, err: r.stderr.toString('utf8') };
}

// The console's whole table in GBK (to a pipe, --list-items writes GBK).
const gbkTable = () => run(['--list-items']).out;

// A patch's table: one item changed, as docs/items.md works it out (幕刃
// alone then has ad 160 and 0.878 attacks a second), and one with
// every kind of value changed on several items.
const PATCH = '幕刃 60 12.5 0 30\n';
const MANY = '# a patch\n无尽\t70 0 20 0\n岚切 45 17.5 20 5   # and a comment\n\n鞋子 0 40 0 0\r\n饮血 85 0.1 1 0\n';

// Files, each as the page is handed it and the console reads it, and what
// the console says of it (checked below against the console itself).
const FILES = [
  ['one item changed', 'patch.txt', PATCH],
  ['several items, comments, a blank line and a CR LF', 'many.txt', MANY],
  ['the whole table in GBK, lines in another order', 'gbk.txt', () => {
    const lines = gbkTable().toString('latin1').split('\n');
    return Buffer.from([lines[0], ...lines.slice(1, -1).reverse()].join('\n'), 'latin1');
  }],
  ['UTF-8 with a byte-order mark', 'bom.txt', '\ufeff' + PATCH],
  ['an empty file', 'empty.txt', ''],
  // (A name no item has adds an item: one that can't be an item's is refused.)
  ['a name that can\'t be an item\'s on line 3', 'unknown.txt', '# x\n无尽 80 0 25 0\n无尽羊刀无尽 1 1 1 1\n'],
  ['a part of a name: an item added', 'part.txt', '无 1 1 1 1\n'],
  ['an item given twice', 'twice.txt', PATCH + '\n幕刃 1 1 1 1\n'],
  ['too few values', 'few.txt', '幕刃 60 12.5 0\n'],
  ['too many values', 'many5.txt', '幕刃 60 12.5 0 30 1\n'],
  ['an integer that is none', 'int.txt', '幕刃 6x 12.5 0 30\n'],
  ['a number that is none', 'num.txt', '幕刃 60 1.2.5 0 30\n'],
  ['a value out of its range', 'range.txt', '幕刃 60 12.5 101 30\n'],
  ['bytes neither UTF-8 nor GBK', 'bytes.txt', Buffer.from('# x\n\xff\xfe 1 1 1 1\n', 'latin1')],
  ['a line too long', 'long.txt', '幕刃 60 12.5 0 30 #' + 'x'.repeat(1100) + '\n'],
  ['a binary file', 'binary.txt', Buffer.from('幕刃 60\0 12.5 0 30\n')],
  ['a file larger than any table', 'large.txt', '#'.repeat(70000)],
].map(([what, name, content]) => ({ what, name, content }));

before(() => {
  for (const f of FILES) f.path = file(f.name, typeof f.content === 'function' ? f.content() : f.content);
});

// The page's engine reading a file as the page hands it one: a file over
// the bound by its size alone, unread.
function read(kv, f) {
  const bytes = readFileSync(f.path);
  return kv.readItems(f.name, bytes.length, bytes.length > kv.itemcap ? null : new Uint8Array(bytes));
}

// ===== the engine against the console =====

describe('the page\'s engine reads an item file as the console\'s --items', () => {
  // One engine for every file, with another item changed before each: a
  // file taken replaces that table with its own over the compiled-in one,
  // as the console's; one refused leaves it as it was.
  let kv;
  before(async () => { kv = await engine(); });
  for (const f of FILES) {
    test(f.what, () => {
      const c = run(['--items', f.name, '-e', 'UTF-8', '--list-items']);
      assert.deepEqual(kv.useItems(['鞋子:1:2.5:3:4']), ['']);
      const was = kv.itemFile(), why = read(kv, f);
      if (c.status === 0) {
        assert.equal(why, '');
        assert.equal(kv.itemFile(), c.out.toString('utf8'), 'the table in force, as the console lists it');
      } else {
        assert.equal(c.status, 2);
        assert.equal(c.out.length, 0);
        assert.equal('kelvora: ' + why + '\n', c.err, 'the console\'s refusal');
        assert.equal(kv.itemFile(), was, 'nothing changed');
      }
    });
  }
  test('the refusals name their lines', () => {
    assert.match(run(['--items', 'unknown.txt']).err, /^kelvora: unknown\.txt:3: not an item name: an item is named by 1 to 4 Chinese characters\n$/);
    assert.match(run(['--items', 'large.txt']).err, /^kelvora: large\.txt: larger than 65536 bytes\n$/);
  });
});

// The console's rows of every build for these settings, with these options.
const consoleAll = (q, options = []) => consoleListings(q, [], ['/'], options).at(-1).rows;

test('with a table read, the ranking and every answer that follows it are the console\'s with the file', async () => {
  const kv = await engine();
  const q = { ad: '100', aps: '0.8', gain: '0.625', armor: '100', n: '2' };
  const only = f => f.path.endsWith('many.txt');
  const many = FILES.find(only);
  // Every answer asked once with the compiled-in table, so that a search
  // kept from then would show.
  const answers = () => {
    kv.settings({ ...q });
    const { total } = kv.view([], []);
    return { total, rows: kv.all().rows.map(r => r.cells), ups: kv.upgrades([]), leads: kv.leaders(100, 100) };
  };
  const before0 = answers();
  assert.deepEqual(before0.rows, consoleAll(q));
  assert.equal(read(kv, many), '');
  const a = answers(), want = consoleAll(q, ['--items', many.path]);
  assert.deepEqual(a.rows, want);
  assert.notDeepEqual(a.rows, before0.rows, 'the table changed the ranking');
  // The next item from none held: each item's one-item build, as the
  // console ranks one-item builds with the file.
  const ones = consoleAll({ ...q, n: '1' }, ['--items', many.path]);
  assert.deepEqual(a.ups.next.map(u => u.row.cells).sort(), ones.slice().sort());
  // The leader at this armour, a build's row and its curve there.
  assert.equal(a.leads[0].names[0], want[0][0]);
  for (const r of [want[0], want[7]]) {
    assert.deepEqual(kv.row(r[0]).cells, r);
    assert.equal(kv.fixed(kv.curve(r[0], 100, 100, 1)[0], 2), r[6]);
  }
  // The CSV: every build of the view.
  assert.deepEqual(kv.csv().split('\n').slice(1, -1), want.map(r => [...r.slice(0, 11), r[11].replace('NO：', '')].join(',')));
  // The compiled-in values back: the console's ranking without a file.
  kv.useItems([]);
  assert.deepEqual(answers().rows, before0.rows);
});

test('an item of a link is taken whole or not at all', async () => {
  const kv = await engine();
  const cases = [
    ['幕刃:60:12.5:0:30', ''],
    ['幕刃:60:1.25e1:+0:030', ''],
    ['幕刃:60:12.5:0', 'too few values: 3 where an item has 4'],
    ['幕刃:60:12.5:0:30:1', 'too many values: 5 where an item has 4'],
    ['幕刃:60:12.5:101:30', 'crit out of range (0 to 100)'],
    ['幕刃:60:x:0:30', 'adsp is not a number'],
    ['幕刃', 'too few values: 0 where an item has 4'],
    ['无尽羊刀无尽:1:1:1:1', 'not an item name: an item is named by 1 to 4 Chinese characters'],
    [':1:1:1:1', 'not an item name: an item is named by 1 to 4 Chinese characters'],
  ];
  for (const [it, why] of cases) {
    assert.deepEqual(kv.useItems([it]), [why], it);
    assert.deepEqual(kv.itemLinks(), why ? [] : ['幕刃:60:12.5:0:30'], it);
  }
  // An item at its compiled-in values is no change, and is carried by no link.
  assert.deepEqual(kv.useItems(['无尽:80:0:25:0']), ['']);
  assert.deepEqual(kv.itemLinks(), []);
});

// ===== the page =====

const c = chromium();
const PHONE = { width: 360, height: 740, hasTouch: true, isMobile: true };
const DARK = [{ name: 'prefers-color-scheme', value: 'dark' }];
const START = { ad: '100', aps: '0.8', gain: '0.625', armor: '100', pb: '55', mq: '50', sx: '45' };

// The console's first page for these settings, with these options.
const consoleRows = (q, options = []) => consoleListings({ ...START, ...q }, [], [], options).at(-1).rows;
const links = async p => (await address(p)).searchParams.getAll('it');
// The fields' texts, item by item.
const fieldTexts = p => p.$$eval('#items-table tbody tr', trs => trs.map(tr => [...tr.querySelectorAll('input')].map(i => i.value)));

// Picks a file in the section's file input; then waits until the page has
// taken it or said why not.
async function pick(p, path) {
  const before1 = await p.$eval('#items-alert', e => e.textContent);
  await (await p.$('#items-load')).uploadFile(path);
  await p.waitForFunction(b => document.getElementById('items-alert').textContent !== b
    || /已载入/.test(document.getElementById('items-note').textContent), {}, before1);
  await settled(p);
}

test('a link with it= ranks as the console with the same file, and carries only the changed items', async t => {
  const many = FILES.find(f => f.name === 'many.txt');
  const its = ['无尽:70:0:20:0', '岚切:45:17.5:20:5', '饮血:85:0.1:1:0', '鞋子:0:40:0:0'];
  const p = await c.tab(t, { n: '3', it: [...its, '破败:40:25:0:0'] });
  assert.deepEqual(await pageRows(p), consoleRows({ n: '3' }, ['--items', many.path]));
  assert.deepEqual(await links(p), its, 'in slot order, the unchanged 破败 left out');
  const texts = await fieldTexts(p);
  assert.deepEqual(texts[13].slice(0, 4), ['45', '17.5', '20', '5']);
  assert.deepEqual(texts[1].slice(0, 4), ['40', '25', '0', '0']);
  assert.equal(await p.$eval('#items-note', e => e.textContent), '');
  // On paper, the changed values in a line, and no field.
  await p.emulateMediaType('print');
  assert.equal(await p.$eval('#items-now', e => e.innerText), '改过的装备数值：无尽 ad 70 adsp 0 crit 20 adbk1 0；' +
    '岚切 ad 45 adsp 17.5 crit 20 adbk1 5；饮血 ad 85 adsp 0.1 crit 1 adbk1 0；鞋子 ad 0 adsp 40 crit 0 adbk1 0');
  assert.equal(await p.$$eval('#itemstats input', l => l.filter(e => e.getClientRects().length).length), 0);
});

test('a bad it= is said, and its item keeps its values', async t => {
  const p = await c.tab(t, { n: '2', it: ['无尽:1:x:1:1', '幕刃:60:12.5:0:30', '无尽羊刀无尽:1:1:1:1'] });
  const note = await p.$eval('#items-note', e => e.textContent);
  assert.match(note, /2 项装备数值未采用/);
  assert.match(note, /无尽:1:x:1:1（adsp is not a number）/);
  assert.match(note, /无尽羊刀无尽:1:1:1:1（not an item name: an item is named by 1 to 4 Chinese characters）/);
  assert.deepEqual((await fieldTexts(p))[0].slice(0, 4), ['80', '0', '25', '0']);
  assert.deepEqual(await links(p), ['幕刃:60:12.5:0:30']);
  assert.deepEqual(await pageRows(p), consoleRows({ n: '2' }, ['--items', FILES[0].path]));
});

test('a field is read as the file reads a value: a refused one is marked with its range, the ranking kept', async t => {
  const p = await c.tab(t, { n: '2' }, PHONE);
  const patch = ['--items', FILES[0].path], built = await fieldTexts(p);
  await paste(p, '#it-8-1', '12.5');
  await paste(p, '#it-8-3', '30');
  assert.deepEqual(await pageRows(p), consoleRows({ n: '2' }, patch));
  assert.deepEqual(await links(p), ['幕刃:60:12.5:0:30']);
  // A refused text: marked, said with its range, the value before it in force.
  for (const [text, why] of [['30x', 'adbk1 is not an integer (0 to 10000)'], ['10001', 'adbk1 out of range (0 to 10000)'], ['', 'adbk1 is not an integer (0 to 10000)']]) {
    await paste(p, '#it-8-3', text);
    const f = await p.$eval('#it-8-3', e => ({
      invalid: e.getAttribute('aria-invalid'), said: document.getElementById(e.getAttribute('aria-describedby'))?.textContent,
    }));
    assert.deepEqual(f, { invalid: 'true', said: '幕刃 adbk1：' + why }, text);
    assert.deepEqual(await pageRows(p), consoleRows({ n: '2' }, patch), text);
    assert.deepEqual(await links(p), ['幕刃:60:12.5:0:30'], text);
  }
  // Full-width digits, as the settings take them.
  await paste(p, '#it-8-3', '３０');
  assert.equal(await p.$eval('#it-8-3', e => e.getAttribute('aria-invalid')), null);
  // The compiled-in values back.
  await press(p, '#items-reset');
  await p.waitForFunction(() => !window.kelvora.st.its.length);
  await settled(p);
  assert.deepEqual(await links(p), []);
  assert.deepEqual(await fieldTexts(p), built);
  assert.deepEqual(await pageRows(p), consoleRows({ n: '2' }));
  // Back: the values typed before, in force again.
  await p.goBack();
  await p.waitForFunction(() => window.kelvora.st.its.length === 1);
  await settled(p);
  assert.deepEqual((await fieldTexts(p))[8].slice(0, 4), ['60', '12.5', '0', '30']);
  assert.deepEqual(await pageRows(p), consoleRows({ n: '2' }, patch));
});

test('the saved file is the console\'s list of the table, and reads back through the console and the page', async t => {
  const many = FILES.find(f => f.name === 'many.txt');
  const its = ['无尽:70:0:20:0', '岚切:45:17.5:20:5', '饮血:85:0.1:1:0', '鞋子:0:40:0:0'];
  const p = await c.tab(t, { n: '2', it: its });
  await p.focus('#items-file');
  const saved = await p.$eval('#items-file', async a => [...new Uint8Array(await (await fetch(a.href)).arrayBuffer())]);
  assert.equal(await p.$eval('#items-file', a => a.getAttribute('download')), 'kelvora-items.txt');
  const bytes = Buffer.from(saved);
  assert.deepEqual(bytes, run(['--items', many.name, '-e', 'UTF-8', '--list-items']).out);
  const back = file('saved.txt', bytes);
  assert.deepEqual(await pageRows(p), consoleRows({ n: '2' }, ['--items', back]));
  // Through the page: in a page without a link, the file's table in force.
  const q = await c.tab(t, { n: '2' });
  await pick(q, back);
  assert.equal(await q.$eval('#items-alert', e => e.hidden), true);
  assert.deepEqual(await links(q), its);
  assert.deepEqual(await pageRows(q), await pageRows(p));
  // Picked again where it is in force, it changes nothing.
  await p.bringToFront();
  await pick(p, back);
  assert.deepEqual(await links(p), its);
});

test('a bad file changes nothing, and its alert names the line in the console\'s words', async t => {
  // Counts the files read, to see that one too large is refused unread.
  const p = await c.tab(t, { n: '2', it: '幕刃:60:12.5:0:30' }, PHONE, () => {
    window.itemReads = 0;
    for (const m of ['arrayBuffer', 'text', 'bytes', 'stream']) {
      const f = Blob.prototype[m];
      if (f) Blob.prototype[m] = function (...a) { window.itemReads++; return f.apply(this, a); };
    }
  });
  const rows = await pageRows(p), texts = await fieldTexts(p);
  for (const name of ['unknown.txt', 'twice.txt', 'range.txt', 'binary.txt', 'large.txt']) {
    const f = FILES.find(x => x.name === name);
    const reads = await p.evaluate(() => window.itemReads);
    await pick(p, f.path);
    const said = run(['--items', name]).err.replace(/^kelvora: /, '').trim();
    assert.equal(await p.$eval('#items-alert', e => e.textContent), '装备文件未载入，排名不变：' + said);
    assert.equal(await p.$eval('#items-alert', e => !e.hidden && e.getAttribute('role')), 'alert');
    assert.deepEqual(await pageRows(p), rows, name);
    assert.deepEqual(await fieldTexts(p), texts, name);
    assert.deepEqual(await links(p), ['幕刃:60:12.5:0:30'], name);
    assert.equal(await p.evaluate(() => window.itemReads) - reads, name === 'large.txt' ? 0 : 1, `${name}: files read`);
  }
  assert.match(await p.$eval('#items-alert', e => e.textContent), /large\.txt: larger than 65536 bytes$/);
});

test('an engine that fails is replaced and given the item table again', async t => {
  // The engine faults on the pass the typed armour asks for, or on reading
  // the typed armour itself, which it then never took.
  for (const fault of ['rank', 'set']) {
    const p = await c.tab(t, { n: '2', it: '幕刃:60:12.5:0:30' });
    await faulty(p, fault);
    p.errors.length = 0;
    await paste(p, '#f-armor', '150');
    await p.waitForFunction(() => /已重新启动/.test(document.getElementById('alert').textContent));
    await settled(p);
    assert.deepEqual(await pageRows(p), consoleRows({ n: '2', armor: '150' }, ['--items', FILES[0].path]), fault);
    const a = (await address(p)).searchParams;
    assert.deepEqual([a.get('armor'), a.getAll('it')], ['150', ['幕刃:60:12.5:0:30']], fault);
    assert.ok(p.errors.every(e => /memory access out of bounds/.test(e)), p.errors.join('\n'));
    p.errors.length = 0;
  }
});

test('axe-core finds no violation in the section with a refused field, a note and an alert, on a phone and dark', async t => {
  const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  for (const [what, features] of [['light', []], ['dark', DARK]]) {
    const p = await c.tab(t, { n: '2', it: ['幕刃:60:12.5:0:30', '无尽:x:0:25:0'] }, PHONE);
    await p.emulateMediaFeatures(features);
    await paste(p, '#it-0-2', '101');
    await pick(p, FILES.find(f => f.name === 'unknown.txt').path);
    await p.evaluate(axe);
    const v = await p.evaluate(async () => (await window.axe.run(document.getElementById('itemstats'))).violations
      .map(x => `${x.id}: ${x.nodes.map(n => n.target.join(' ')).slice(0, 3).join(', ')}`));
    assert.deepEqual(v, [], what);
    const [doc, view] = await p.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.ok(doc <= view, `${what}: document ${doc} px wide in a ${view} px viewport`);
  }
});
