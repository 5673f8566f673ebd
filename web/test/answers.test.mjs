// SPDX-License-Identifier: GPL-3.0-or-later
// The answers beyond the console's listing, each checked against the native
// console: the next item after items held, the leader at chosen armours,
// builds left out by item (with and without a filter word), the CSV of a
// view and a pinned build's gap to the top; then the leader at every armour
// against the engine's own full ranking, the headings' explanations, and
// the item rows in the address.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { address, cells, chromium, consoleListings, engine, gain, pageHead, pageRows } from './harness.mjs';

// A tab on the link for test t, checked and closed after it.
const { tab } = chromium();

// ===== the console's side =====

// The items of a build's name: item names are two characters each.
const itemsOf = name => name.match(/../g);
const list = v => [].concat(v ?? []);

// Every build the console lists for these settings after the link's filter
// words, without the builds that hold an item left out (x), positions kept.
function consoleView(q) {
  const out = list(q.x);
  return consoleListings(q, list(q.f)).at(-1).rows.filter(r => !itemsOf(r[0]).some(it => out.includes(it)));
}

// The console's whole ranking of builds of n items for these settings.
const ranking = (q, n) => consoleListings({ ...q, n: String(n) }).at(-1).rows;

// ===== the checks =====

// The next item: the held build's own row, then a row for each item neither
// held nor left out, with the build of the held items and it, its 均伤 and
// position as the console ranks builds of that size, in the console's
// order, and the gain of its shown 均伤 over the held build's.
async function nextItem(page, q) {
  const held = list(q.own), out = list(q.x);
  const want = ranking(q, held.length + 1)
    .filter(r => held.every(it => itemsOf(r[0]).includes(it)) && !itemsOf(r[0]).some(it => out.includes(it) && !held.includes(it)));
  const alone = held.length && ranking(q, held.length).find(r => itemsOf(r[0]).every(it => held.includes(it)));
  await page.waitForSelector('#upgrades[aria-busy="false"]');
  assert.deepEqual(await cells(page, '#upgrades tbody.held tr'), alone ? [['已有', alone[0], alone[6], '—', alone[11]]] : []);
  const got = await cells(page, '#upgrades tbody:not(.held) tr');
  assert.equal(got.length, 20 - new Set([...held, ...out]).size);
  assert.deepEqual(got.map(r => [r[0], r[1], r[2], r[4]]),
    want.map(r => [itemsOf(r[0]).find(it => !held.includes(it)), r[0], r[6], r[11]]));
  for (const r of got) assert.equal(r[3], held.length ? gain(r[2], alone[6]) : '', r[1]);
}

// The leaders at each of the armours: the run that covers it names exactly
// the builds of the console's listing shown with its first row's 均伤, and
// at the run's first armour the console's first row first.
const ARMOURS = [0, 1, 37, 70, 100, 149, 222, 299, 300];
async function leaders(page, q) {
  await page.waitForSelector('#leaders[aria-busy="false"]');
  const runs = await page.$$eval('#leaders li', l => l.map(e => ({
    from: Number(e.dataset.from), to: Number(e.dataset.to), names: [...e.querySelectorAll('b')].map(b => b.textContent),
  })));
  assert.equal(runs[0].from, 0);
  assert.equal(runs.at(-1).to, 300);
  runs.slice(1).forEach((r, i) => assert.equal(r.from, runs[i].to + 1, 'no gap between runs'));
  const view = armor => consoleView({ ad: '100', aps: '0.8', gain: '0.625', ...q, armor: String(armor) });
  for (const armor of ARMOURS) {
    const rows = view(armor);
    const run = runs.find(r => r.from <= armor && armor <= r.to);
    assert.deepEqual(run.names.slice().sort(), rows.filter(r => r[6] === rows[0][6]).map(r => r[0]).sort(), `the top at armour ${armor}`);
  }
  for (const run of runs.filter(r => ARMOURS.includes(r.from))) assert.equal(run.names[0], view(run.from)[0][0], `the first at armour ${run.from}`);
  // The chart marks where the builds at the top change.
  await page.waitForSelector('#chart[aria-busy="false"]');
  const set = r => r.names.slice().sort().join();
  assert.deepEqual(await page.$$eval('#chart .pass', l => l.map(e => Number(e.dataset.at))),
    runs.filter((r, i) => i && set(r) !== set(runs[i - 1])).map(r => r.from));
}

// The ranking's first page: the console's builds without those left out,
// at their positions, and the count of them.
async function rows(page, q) {
  const want = consoleView(q);
  assert.deepEqual(await pageRows(page), want.slice(0, 20));
  assert.match(await page.$eval('#status', e => e.textContent), new RegExp(`^筛选后 ${want.length} 个组合`));
}

// The CSV: a byte-order mark, the column labels, then every build of the
// view as the console lists it.
async function csv(page, q) {
  await page.focus('#csv');
  const bytes = await page.$eval('#csv', async a => [...new Uint8Array(await (await fetch(a.href)).arrayBuffer())]);
  assert.deepEqual(bytes.slice(0, 3), [0xef, 0xbb, 0xbf]);
  const lines = new TextDecoder().decode(new Uint8Array(bytes.slice(3))).split('\n');
  assert.equal(lines.pop(), '', 'the last line ends');
  const head = (await pageHead(page))[0];
  const plain = r => [...r.slice(0, 11), r[11].replace('NO：', '')];
  assert.deepEqual(lines, [head, ...consoleView(q).map(plain)].map(r => r.join(',')));
  assert.match(await page.$eval('#csv', a => a.getAttribute('download')), new RegExp(`^kelvora-n${q.n}-armor100`));
}

// A pinned build's last cell: its 均伤 less the view's first, in points and
// as a percentage of the first's.
async function gap(page, q) {
  const [row] = await cells(page, '#pinned tbody tr');
  const top = Number(consoleView(q)[0][6]), mine = Number(row[6]);
  const [, points, percent] = row[12].match(/^([-+]\d+\.\d\d)（([-+]\d+\.\d\d)%）$/);
  assert.ok(Math.abs(Number(points) - (mine - top)) <= 0.0101, `${points} against ${mine} - ${top}`);
  assert.ok(Math.abs(Number(percent) - (mine - top) / top * 100) <= 0.02, `${percent}%`);
  assert.equal((await pageRows(page))[0].length, 12, 'the ranking\'s rows keep their twelve cells');
}

// ===== against the console =====

describe('answers equal the native console\'s', () => {
  const cases = [
    ['the next item after one held', { n: '3', own: '无尽' }, nextItem],
    ['the next item after two held', { own: ['无尽', '羊刀'] }, nextItem],
    ['the next item with an item left out', { n: '3', own: '羊刀', x: '无尽' }, nextItem],
    ['the next item after three held, other settings', { ad: '130', aps: '0.7', gain: '0.6', armor: '40', own: ['饮血', '破败', '幽梦'] }, nextItem],
    ['the first items, none held', { ad: '90', aps: '1', gain: '0.5', armor: '250' }, nextItem],
    ['the leader at chosen armours, two items', { n: '2' }, leaders],
    ['the leader at chosen armours, five items', { n: '5' }, leaders],
    ['the leader of a filtered view without 鞋子, four items', { n: '4', f: '岚切', x: '鞋子' }, leaders],
    ['the leader worked out by the page itself where no worker starts', { n: '5' }, leaders, noWorker],
    ['the leader worked out by the page itself after its worker failed', { n: '4', f: '岚切', x: '鞋子' }, leaders, failingWorker],
    ['one item left out', { n: '2', x: '无尽' }, rows],
    ['two items left out, with a filter word', { n: '3', x: ['鞋子', '羊刀'], f: '岚切' }, rows],
    ['an item left out and a filter word across two names', { n: '5', x: '无尽', f: '夺' }, rows],
    ['the CSV of a filtered view without 无尽', { n: '3', f: '饮血', x: '无尽' }, csv],
    ['the CSV of the whole five-item ranking', { n: '5' }, csv],
    ['a pinned build against the top of a filtered view', { n: '4', f: '岚切', pin: '无尽破败魔切三项' }, gap],
  ];
  for (const [name, q, check, first] of cases) test(name, async t => check(await tab(t, q, undefined, first), q));

  test('the leaders are worked out off the page\'s thread, for each change', async t => {
    const q = { n: '3' };
    const page = await tab(t, q);
    await page.waitForSelector('#leaders[aria-busy="false"]');
    await page.evaluate(() => {
      window.asked = 0;
      const { st } = window.kelvora;
      const own = st.kv.leaders;
      st.kv.leaders = (...a) => (window.asked++, own(...a));
    });
    await page.click('#f-armor', { clickCount: 3 });
    await page.keyboard.type('37');
    await page.waitForFunction(() => new URLSearchParams(location.search).get('armor') === '37');
    await leaders(page, { ...q, armor: '37' });
    assert.equal(await page.evaluate(() => window.asked), 0);
  });
});

// No worker can start (a browser without them, or a policy that forbids them).
function noWorker() {
  window.Worker = function () { throw new Error('no workers here'); };
}

// A worker that answers every pass with a failure.
function failingWorker() {
  const real = window.Worker;
  window.Worker = function () {
    return new real(URL.createObjectURL(new Blob(['onmessage = e => postMessage({ token: e.data.token, error: "broken" });'])));
  };
}

// ===== the engine alone =====

describe('the leader at every armour', () => {
  // The view of each case ranked anew at each armour 0..300: the rows shown
  // with its first visible row's 均伤 are the run's builds, and at the run's
  // first armour that row is the run's first.
  const cases = [['1'], ['2'], ['3'], ['4'], ['5'], ['5', ['岚切'], ['鞋子']], ['4', ['刀'], []], ['3', [], ['无尽', '羊刀']]];
  for (const [n, words = [], out = []] of cases) {
    test(`builds of ${n} ${words.join(' ')} ${out.map(w => '-' + w).join(' ')}`, async () => {
      const kv = await engine();
      const view = armor => {
        kv.settings({ ...kv.start, n, armor: String(armor) });
        kv.rank();
        for (const w of words) kv.filter(w);
        if (out.length) kv.leave(out);
      };
      view(100);
      const runs = kv.leaders(0, 300);
      for (let a = 0; a <= 300; a++) {
        view(a);
        const rows = kv.all().rows;
        const run = runs.find(r => r.from <= a && a <= r.to);
        if (a === run.from) assert.equal(run.names[0], rows[0].name, `first at ${a}`);
        assert.deepEqual(run.names.slice().sort(), rows.filter(r => r.cells[6] === rows[0].cells[6]).map(r => r.name).sort(), `tied at ${a}`);
      }
    });
  }

  test('nothing visible, nothing leads', async () => {
    const kv = await engine();
    kv.settings({ ...kv.start, n: '2' });
    kv.rank();
    assert.equal(kv.filter('abc'), 0);
    assert.deepEqual(kv.leaders(0, 300), []);
    kv.rank();
    assert.equal(kv.leave(kv.items), 0);
    assert.deepEqual(kv.leaders(0, 300), []);
  });
});

// ===== the page =====

describe('headings and item rows', () => {
  test('every heading of the ranking and the pinned table is explained and distinct, the two 暴击 and the two 特效 apart', async t => {
    const page = await tab(t, { n: '2', pin: '无尽羊刀' });
    for (const id of ['ranking', 'pinned']) {
      // The ranking's headings are buttons (they sort), described by the
      // help's words; the pinned table's headings carry them as a title too.
      const heads = await page.$$eval(`#${id} thead th`, ths => ths.map(th => {
        const e = th.querySelector('button') || th;
        return [th.textContent, e === th ? th.title : null, document.getElementById(e.getAttribute('aria-describedby'))?.textContent];
      }));
      assert.equal(heads.length, id === 'ranking' ? 12 : 13);
      assert.equal(new Set(heads.map(h => h[0])).size, heads.length, `${id}: distinct headings`);
      for (const [label, title, said] of heads) {
        assert.ok(said && said.length > 4, `${id}: ${label} is explained`);
        if (title !== null) assert.equal(title, said);
      }
      const told = label => heads.find(h => h[0] === label)[2];
      assert.match(told('暴击率'), /暴击率/);
      assert.match(told('暴击伤害'), /一次暴击/);
      assert.match(told('物理特效'), /受护甲减免/);
      assert.match(told('真实特效'), /不受护甲减免/);
    }
    const help = await page.$eval('#help', e => e.textContent);
    for (const words of ['攻速收益', '均伤', 'NO', 'GBK', '羊刀岚切']) assert.ok(help.includes(words), words);
  });

  test('items held and left out are pressed into the address, and Back takes them away', async t => {
    const page = await tab(t, { n: '2' });
    await page.click('#out-items button[data-item="无尽"]');
    await page.click('#own-items button[data-item="羊刀"]');
    const link = (await address(page)).searchParams;   // written after the frame
    assert.deepEqual([link.getAll('x'), link.getAll('own')], [['无尽'], ['羊刀']]);
    await rows(page, { n: '2', x: '无尽' });
    await page.waitForSelector('#upgrades[aria-busy="false"]');
    assert.equal((await cells(page, '#upgrades tbody:not(.held) tr')).length, 18);
    await page.goBack();
    await page.waitForFunction(() => document.querySelectorAll('#upgrades tbody:not(.held) tr').length === 19);
    await page.goBack();
    await page.waitForFunction(() => !new URLSearchParams(location.search).has('x'));
    assert.deepEqual(await pageRows(page), consoleView({ n: '2' }).slice(0, 20));
    // At most four held: the other buttons wait.
    for (const it of ['无尽', '破败', '魔切', '三项']) await page.click(`#own-items button[data-item="${it}"]`);
    assert.equal(await page.$$eval('#own-items button:disabled', l => l.length), 16);
  });
});
