// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a player uses it, in headless Chromium: a phone's width,
// labels, Back after a change, pins kept in the link, the chart's hover tied
// to the table, the whole ranking scrolled to its end, and a filter that
// finds nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { browser, open, cells, consoleRows } from './browse.mjs';

let b;
before(async () => { b = await browser(); });
after(async () => { await b.close(); });

// The texts of #ranking's body cells, row by row.
const rankingCells = p => cells(p, '#ranking tbody tr');

test('at a phone\'s width the page never scrolls sideways', async () => {
  for (const q of ['?n=5', '?n=5&f=无尽&pin=无尽羊刀夺萃岚切飓风', '?n=1&ad=abc']) {
    const p = await open(b, q, 360);
    const all = async () => p.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    let [doc, view] = await all();
    assert.ok(doc <= view, `${q}: document ${doc} px wide in a ${view} px viewport`);
    await p.click('#all');
    await p.waitForSelector('#ranking[aria-busy="false"]');
    [doc, view] = await all();
    assert.ok(doc <= view, `${q}, whole list: document ${doc} px wide in a ${view} px viewport`);
    const touch = await p.evaluate(() => [...document.querySelectorAll('input, button')]
      .map(e => e.getBoundingClientRect()).filter(r => r.width && r.height < 40).length);
    assert.equal(touch, 0, `${q}: controls under 40 px tall`);
    await p.close();
  }
});

test('every field has a label, headers have scopes, refusals are tied to their fields', async () => {
  const p = await open(b, '?aps=9&n=0');
  const r = await p.evaluate(() => {
    const named = e => e.labels?.length || e.getAttribute('aria-label') || e.textContent.trim();
    return {
      bare: [...document.querySelectorAll('input, button')].filter(e => !named(e)).map(e => e.outerHTML),
      scopes: [...document.querySelectorAll('#ranking thead th')].map(th => th.scope),
      invalid: [...document.querySelectorAll('[aria-invalid="true"]')].map(e => e.name),
      said: [...document.querySelectorAll('[aria-invalid="true"]')]
        .map(e => document.getElementById(e.getAttribute('aria-describedby'))?.textContent),
    };
  });
  assert.deepEqual(r.bare, []);
  assert.deepEqual(r.scopes, Array(12).fill('col'));
  assert.deepEqual(r.invalid, ['aps', 'n']);
  assert.deepEqual(r.said, ['应为 0 到 5 的数', '应为 1 到 5 的整数']);
  await p.close();
});

test('a change in the form moves the address, and Back restores the earlier rows', async () => {
  const p = await open(b, '?n=3');
  const before = await rankingCells(p);
  await p.click('#f-armor', { clickCount: 3 });
  await p.keyboard.type('250');
  await p.keyboard.press('Tab');
  assert.match(await p.evaluate(() => location.search), /armor=250/);
  const changed = await rankingCells(p);
  assert.notDeepEqual(changed, before);
  assert.deepEqual(changed, await consoleRows(['100 0.8 0.625 250', '0', '3']));
  await p.goBack();
  await p.waitForFunction(() => document.getElementById('f-armor').value === '100');
  assert.deepEqual(await rankingCells(p), before);
  await p.goForward();
  await p.waitForFunction(() => document.getElementById('f-armor').value === '250');
  assert.deepEqual(await rankingCells(p), changed);
  await p.close();
});

test('a pin lives in the link and survives a reload', async () => {
  const p = await open(b, '?n=2');
  const name = await p.$eval('#ranking tbody tr:nth-child(3)', tr => tr.dataset.name);
  const row = (await rankingCells(p))[2];
  await p.click('#ranking tbody tr:nth-child(3) button.pin');
  assert.deepEqual(await p.evaluate(() => new URLSearchParams(location.search).getAll('pin')), [name]);
  await p.reload();
  await p.waitForSelector('html[data-ready]');
  assert.deepEqual(await cells(p, '#pinned tbody tr'), [row]);
  await p.waitForSelector('#chart[aria-busy="false"]');
  assert.equal(await p.$eval(`#ranking tr[data-name="${name}"] button.pin`, e => e.getAttribute('aria-pressed')), 'true');
  // Another pass keeps it while the build is in it, and drawn in the chart.
  await p.click('#items button[data-word="饮血"]');
  await p.waitForSelector('#chart[aria-busy="false"]');
  assert.deepEqual(await cells(p, '#pinned tbody tr'), [row]);
  assert.ok(await p.$(`#chart path[data-name="${name}"]`));
  // A pass of another size has no such build: it is named apart, and stays in the link.
  await p.click('#f-n', { clickCount: 3 });
  await p.keyboard.type('4');
  assert.deepEqual(await cells(p, '#pinned tbody tr'), []);
  assert.match(await p.$eval('#absent', e => e.textContent), new RegExp(name));
  assert.deepEqual(await p.evaluate(() => new URLSearchParams(location.search).getAll('pin')), [name]);
  await p.close();
});

test('hovering a chart line highlights its row, and a row its line', async () => {
  const p = await open(b, '?n=1');
  await p.waitForSelector('#chart[aria-busy="false"]');
  const names = await p.$$eval('#chart path', ps => ps.map(e => e.dataset.name));
  assert.equal(names.length, 5);
  for (const name of names) {
    // The vertex of this line farthest from every other line, in page pixels.
    const at = await p.evaluate(n => {
      const pts = e => e.getAttribute('d').slice(1).split('L').map(s => s.split(' ').map(Number));
      const paths = [...document.querySelectorAll('#chart path')];
      const me = paths.find(e => e.dataset.name === n), them = paths.filter(e => e !== me).map(pts);
      let best = null, gap = -1;
      pts(me).forEach(([x, y], j) => {
        const g = Math.min(...them.map(o => Math.abs(o[j][1] - y)));
        if (g > gap) { gap = g; best = [x, y]; }
      });
      const m = me.ownerSVGElement.getScreenCTM();
      return [m.a * best[0] + m.e, m.d * best[1] + m.f];
    }, name);
    await p.mouse.move(at[0], at[1]);
    assert.deepEqual(await p.$$eval('#ranking tr.hot', r => r.map(e => e.dataset.name)), [name]);
    assert.match(await p.$eval('#tip', e => e.textContent), new RegExp(`^${name}　敌方护甲 \\d+　均伤 \\d+\\.\\d\\d$`));
  }
  await p.hover('#ranking tbody tr:nth-child(2) td:nth-child(7)');
  assert.deepEqual(await p.$$eval('#chart path.hot', r => r.map(e => e.dataset.name)), [names[1]]);
  await p.close();
});

test('show-all reaches the last build, as the console lists it', async () => {
  const p = await open(b, '?n=5');
  await p.click('#all');
  await p.waitForSelector('#ranking[aria-busy="false"]');
  await p.$eval('#box', e => { e.scrollTop = e.scrollHeight; });
  await p.waitForFunction(() => document.querySelector('#ranking tbody tr:last-child')?.dataset.name
    && /：15504$/.test(document.querySelector('#ranking tbody tr:last-child td:last-child').textContent));
  const shown = await rankingCells(p);
  const all = await consoleRows(['0', '0', '5'], '/');
  assert.equal(all.length, 15504);
  assert.deepEqual(shown.at(-1), all.at(-1));
  assert.deepEqual(shown, all.slice(all.length - shown.length));
  await p.close();
});

test('a filter that finds nothing says so, keeps its words, and one can be removed', async () => {
  const p = await open(b, '?n=2&f=无尽&f=饮血&f=abc');
  assert.equal(await p.$eval('#status', e => e.textContent), '没有找到');
  assert.deepEqual(await rankingCells(p), []);
  assert.deepEqual(await p.$$eval('#words li', l => l.map(e => e.firstChild.textContent)), ['无尽', '饮血', 'abc']);
  await p.click('#words button[aria-label="去掉 abc"]');
  assert.deepEqual(await p.evaluate(() => new URLSearchParams(location.search).getAll('f')), ['无尽', '饮血']);
  assert.deepEqual(await rankingCells(p), (await consoleRows(['0', '0', '2'], '无尽 饮血')).slice(0, 20));
  await p.close();
});
