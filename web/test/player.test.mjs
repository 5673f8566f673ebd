// SPDX-License-Identifier: GPL-3.0-or-later
// The page as players meet it, in headless Chromium: a phone's first
// screen, a Chinese input method's full-width digits, the dark theme,
// paper, high contrast, the keyboard, the chart's picking, and axe-core's
// accessibility rules.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { chromium, consoleListings, pageRows, pageURL, settled } from './harness.mjs';

const c = chromium();

const PHONE = { width: 360, height: 740, hasTouch: true, isMobile: true };
const DESK = { width: 1280, height: 900 };
const START = { ad: '100', aps: '0.8', gain: '0.625', armor: '100' };

// A tab on a link in a viewport (the harness's: closed after the test,
// which must have asked nothing of the network and thrown no script error),
// with media features emulated (Chromium's own names, forced-colors too).
async function tab(t, query, viewport = DESK, features = []) {
  const p = await c.tab(t, query, viewport);
  if (features.length) {
    await (await p.createCDPSession()).send('Emulation.setEmulatedMedia', { features });
  }
  return p;
}

const DARK = [{ name: 'prefers-color-scheme', value: 'dark' }];
const chartDrawn = p => p.waitForSelector('#chart[aria-busy="false"]');
const consoleRows = (q, words = []) => consoleListings(q, words, []).at(-1).rows;
// After a change of emulated media, the page's listeners have run by the
// next frame.
const frame = p => p.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));

// ===== colour =====

// WCAG's contrast ratio of two computed colours ("rgb(r, g, b)").
function contrast(a, b) {
  const lum = c => {
    const [r, g, bl] = c.match(/[\d.]+/g).slice(0, 3).map(v => {
      v /= 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// Pairs of colours seen on the page: [what, foreground, background, least
// ratio]. The background is the first one painted behind the element.
function colours(p) {
  return p.evaluate(() => {
    const bg = e => {
      for (; e; e = e.parentElement) {
        const c = getComputedStyle(e).backgroundColor;
        if (!/rgba\(.*, 0\)$|transparent/.test(c)) return c;
      }
      return 'rgb(255, 255, 255)';
    };
    const pairs = [];
    const text = (what, sel) => document.querySelectorAll(sel).forEach(e => pairs.push([what, getComputedStyle(e).color, bg(e), 4.5]));
    text('text', 'h1, h2, label, #status, #where, #line, #words li, #legend button');
    text('table', '#ranking th, #ranking td, #pinned th, #pinned td');
    text('buttons', '.items button, #items button, #pager button:not(:disabled), #csv');
    document.querySelectorAll('input, .items button, #items button, #pager button:not(:disabled), #csv, #legend button').forEach(e =>
      pairs.push(['control border', getComputedStyle(e).borderTopColor, bg(e.parentElement), 3]));
    document.querySelectorAll('.pin[aria-pressed="true"]').forEach(e => pairs.push(['★', getComputedStyle(e).color, bg(e), 3]));
    document.querySelectorAll('#chart path').forEach(e => pairs.push(['chart line', getComputedStyle(e).stroke, bg(e.parentElement), 3]));
    const f = document.querySelector('#f-armor');
    f.focus();
    const ring = getComputedStyle(f);
    pairs.push([ring.outlineStyle === 'none' ? 'no focus ring' : 'focus ring', ring.outlineColor, bg(f.parentElement), 3]);
    f.blur();
    return { page: getComputedStyle(document.body).backgroundColor, pairs };
  });
}

// ===== the phone =====

test('a phone\'s first screen shows the top build and its 均伤, and the table says it scrolls', async t => {
  for (const q of [{ n: '5' }, { n: '5', f: '无尽', pin: '无尽破败魔切三项羊刀' }, { n: '3', ad: 'abc' }]) {
    const p = await tab(t, q, PHONE);
    const what = JSON.stringify(q);
    const first = () => p.evaluate(() => {
      const tr = document.querySelector('#ranking tbody tr'), box = document.getElementById('box');
      const r = e => { const x = e.getBoundingClientRect(); return { left: x.left, right: x.right, top: x.top, bottom: x.bottom }; };
      return { name: r(tr.cells[0]), dps: r(tr.cells[6]), box: r(box) };
    });
    let at = await first();
    for (const c of ['name', 'dps']) {
      assert.ok(at[c].left >= 0 && at[c].right <= 360 && at[c].top >= 0 && at[c].bottom <= 740, `${what}: ${c} at ${JSON.stringify(at[c])}`);
    }
    // The rows keep the console's twelve cells in its order.
    const settings = { ...START, n: q.n };
    assert.deepEqual((await pageRows(p))[0], consoleRows(settings, [].concat(q.f ?? []))[0], what);
    assert.ok(await p.$eval('#slide', e => e.getBoundingClientRect().height > 0), `${what}: the table says it scrolls sideways`);
    // Scrolled sideways to its end, 均伤 stays in view beside the name.
    await p.$eval('#box', e => { e.scrollLeft = e.scrollWidth; });
    at = await first();
    assert.ok(at.dps.left >= at.name.right - 1 && at.dps.right <= at.box.right, `${what}: scrolled, 均伤 at ${JSON.stringify(at.dps)}`);
    // The settings' line says them; a refused value is named there too.
    const line = await p.$eval('#line', e => e.textContent);
    assert.equal(line, `攻击力 100${q.ad ? '（abc 有误）' : ''}　攻速 0.8　攻速收益 0.625　护甲 100　破败 55　魔切 50　三项 45　组合数 ${q.n}`);
    // A tap opens the settings and the item buttons; every control is a
    // finger's size.
    await p.tap('#fold');
    await p.tap('#more');
    const small = await p.evaluate(() => [...document.querySelectorAll('input, button, a')]
      .filter(e => { const r = e.getBoundingClientRect(); return r.width && (r.height < 44 || r.width < 44); })
      .map(e => e.outerHTML.slice(0, 80)));
    assert.deepEqual(small, [], `${what}: tap targets under 44 px`);
    assert.ok(await p.$eval('#f-armor', e => e.getBoundingClientRect().height > 0), `${what}: the form opens`);
    assert.equal(await p.$$eval('#items button', l => l.filter(e => e.getBoundingClientRect().height).length), 20);
  }
});

test('a phone\'s first screen stays in place while the engine starts: the settings\' line and the ranking\'s room are there from the first frame', async t => {
  const p = await c.browser.newPage();
  t.after(() => p.close());
  await p.setViewport(PHONE);
  await p.evaluateOnNewDocument(() => {
    window.shifts = [];
    new PerformanceObserver(l => {
      for (const e of l.getEntries()) window.shifts.push([e.value, e.sources.map(s => s.node?.id || s.node?.nodeName).join()]);
    }).observe({ type: 'layout-shift', buffered: true });
  });
  await p.goto(pageURL({ n: '5' }));
  await chartDrawn(p);
  await frame(p);
  const shifts = await p.evaluate(() => window.shifts);
  assert.ok(shifts.reduce((a, [v]) => a + v, 0) <= 0.01, JSON.stringify(shifts));
});

// ===== full-width input =====

test('full-width digits and points from a Chinese input method rank as their ASCII forms', async t => {
  const q = { ...START, n: '2' };
  // In a link.
  const p = await tab(t, { ...q, armor: '２００' });
  assert.deepEqual(await pageRows(p), consoleRows({ ...q, armor: '200' }));
  assert.equal(await p.$eval('#f-armor', e => e.getAttribute('aria-invalid')), null);
  // Typed into 攻速, with either full-width point.
  for (const aps of ['０。９', '０．９']) {
    await p.click('#f-aps', { clickCount: 3 });
    await p.keyboard.sendCharacter(aps);
    await settled(p);
    assert.equal(await p.$eval('#f-aps', e => e.getAttribute('aria-invalid')), null, aps);
    assert.deepEqual(await pageRows(p), consoleRows({ ...q, aps: '0.9', armor: '200' }), aps);
  }
  // In the filter box a full-width space separates words.
  await p.focus('#f-word');
  await p.keyboard.sendCharacter('无尽　饮血');
  await p.keyboard.press('Enter');
  assert.deepEqual(await p.$$eval('#words li', l => l.map(e => e.firstChild.textContent)), ['无尽', '饮血']);
  assert.deepEqual(await pageRows(p), consoleRows({ ...q, aps: '0.9', armor: '200' }, ['无尽', '饮血']));
});

// ===== colours =====

test('light and dark pages keep text at 4.5:1, and borders, ★, chart lines and focus at 3:1', async t => {
  for (const [scheme, features] of [['light', []], ['dark', DARK]]) {
    const p = await tab(t, { n: '3', f: '无尽', pin: '无尽羊刀夺萃', own: '羊刀', x: '鞋子' }, DESK, features);
    await chartDrawn(p);
    const { page, pairs } = await colours(p);
    const dark = contrast(page, 'rgb(0, 0, 0)') < contrast(page, 'rgb(255, 255, 255)');
    assert.equal(dark, scheme === 'dark', `${scheme}: page background ${page}`);
    for (const what of ['text', 'table', 'control border', '★', 'chart line', 'focus ring']) {
      assert.ok(pairs.some(x => x[0] === what), `${scheme}: some ${what} seen`);
    }
    const low = pairs.filter(([, fg, bg, least]) => contrast(fg, bg) < least)
      .map(([what, fg, bg]) => `${what} ${fg} on ${bg}: ${contrast(fg, bg).toFixed(2)}`);
    assert.deepEqual([...new Set(low)], [], scheme);
  }
});

// ===== paper =====

test('on paper: the settings as a line, the words, items left out and pins in force, the ranking, and no controls', async t => {
  const p = await tab(t, { ...START, n: '2', f: '无尽', pin: '无尽饮血', own: '羊刀', x: ['鞋子', '饮血'] });
  await chartDrawn(p);
  const rows = (await pageRows(p)).length;
  await p.emulateMediaType('print');
  await frame(p);
  const shown = sel => p.$$eval(sel, l => l.filter(e => e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden').length);
  assert.equal(await shown('input'), 0, 'inputs');
  assert.equal(await shown('#csv'), 0, 'the CSV link');
  // The ranking's headings are buttons (they sort): on paper, their text.
  assert.equal(await shown('button:not(#fold):not(#legend button):not(#ranking thead button)'), 0, 'buttons');
  assert.deepEqual(await p.$$eval('#fold, #legend button, #ranking thead button', l => l.map(e => getComputedStyle(e).borderTopStyle)).then(s => [...new Set(s)]), ['none']);
  assert.match(await p.$eval('#line', e => e.textContent), /^攻击力 100　攻速 0.8　.*组合数 2$/);
  assert.equal(await p.$eval('#words', e => e.innerText.trim()), '无尽');
  assert.equal(await p.$eval('#out-now', e => e.innerText.trim()), '排除：鞋子、饮血');
  assert.equal(await shown('#pinned tbody tr'), 1);
  assert.equal(await shown('#ranking tbody tr'), rows);
  assert.equal(await p.$eval('#legend', e => getComputedStyle(e).printColorAdjust), 'exact');

  // 全部显示: every build of the pass, as the console lists them; back on
  // screen, only the rows in the box's view again.
  const w = await tab(t, { n: '3' });
  await w.click('#all');
  await w.waitForSelector('#ranking[aria-busy="false"]');
  const onScreen = await w.$$eval('#ranking tbody tr', l => l.length);
  await w.emulateMediaType('print');
  await frame(w);
  const printed = await w.$$eval('#ranking tbody tr', l => l.filter(e => e.getClientRects().length)
    .map(tr => [...tr.cells].map(c => c.textContent.trim())));
  assert.deepEqual(printed, consoleListings({ n: '3' }).at(-1).rows);
  await w.emulateMediaType(null);
  await frame(w);
  assert.equal(await w.$$eval('#ranking tbody tr', l => l.length), onScreen);
});

// ===== high contrast =====

test('in forced colours pressed buttons are marked, and each line keeps its own dashes in chart and legend', async t => {
  const p = await tab(t, { n: '2', f: '无尽' }, DESK, [{ name: 'forced-colors', value: 'active' }]);
  await chartDrawn(p);
  const look = sel => p.$eval(sel, e => {
    const s = getComputedStyle(e);
    return { border: s.borderTopWidth, mark: getComputedStyle(e, '::before').content };
  });
  const on = await look('#items button[aria-pressed="true"]'), off = await look('#items button[aria-pressed="false"]');
  assert.ok(on.border !== off.border && on.mark !== off.mark, `pressed ${JSON.stringify(on)}, not ${JSON.stringify(off)}`);
  const lines = await p.evaluate(() => [...document.querySelectorAll('#chart path')].map(e => {
    const sw = document.querySelector(`#legend button[data-name="${e.dataset.name}"] line`);
    const a = getComputedStyle(e), b = getComputedStyle(sw);
    return { dash: a.strokeDasharray, stroke: a.stroke, swDash: b.strokeDasharray, swStroke: b.stroke, ink: getComputedStyle(sw.closest('button')).color };
  }));
  assert.equal(lines.length, 5);
  assert.equal(new Set(lines.map(l => l.dash)).size, lines.length, 'dashes tell the lines apart');
  for (const l of lines) {
    assert.equal(l.swDash, l.dash, 'the legend shows the line\'s dashes');
    assert.equal(l.swStroke, l.stroke);
    assert.ok(contrast(l.swStroke, 'rgb(0, 0, 0)') > 3 || contrast(l.swStroke, 'rgb(255, 255, 255)') > 3);
    assert.equal(l.swStroke, l.ink, 'drawn in the text\'s colour');
  }
});

// ===== the keyboard =====

test('by keyboard: a removed word hands the focus on, the skip link reaches the ranking, rings are not clipped', async t => {
  const p = await tab(t, { n: '3', f: ['无尽', '饮血', '夺萃'] });
  const focused = () => p.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('aria-label'));
  await p.keyboard.press('Tab');
  assert.equal(await focused(), 'skip');
  assert.ok(await p.$eval('#skip', e => e.getBoundingClientRect().top >= 0), 'the skip link shows when focused');
  await p.keyboard.press('Enter');
  assert.equal(await focused(), 'box');
  assert.equal(new URL(p.url()).hash, '', 'the address keeps no fragment');
  // The row of headings (buttons that sort) is one stop, then the rows.
  await p.keyboard.press('Tab');
  assert.equal(await p.evaluate(() => document.activeElement.matches('#ranking thead button')), true, 'a heading');
  await p.keyboard.press('Tab');
  const first = await p.$eval('#ranking tbody tr', tr => '固定 ' + tr.dataset.name);
  assert.equal(await focused(), first);
  // The ring around the focused ☆ lies inside the box that clips it.
  const r = await p.evaluate(() => {
    const e = document.activeElement, s = getComputedStyle(e), box = document.getElementById('box');
    const out = parseFloat(s.outlineOffset) + parseFloat(s.outlineWidth), a = e.getBoundingClientRect(), c = box.getBoundingClientRect();
    return {
      ring: [a.left - out, a.top - out, a.right + out, a.bottom + out],
      clip: [c.left + box.clientLeft, c.top + box.clientTop, c.left + box.clientLeft + box.clientWidth, c.top + box.clientTop + box.clientHeight],
    };
  });
  assert.ok(r.ring[0] >= r.clip[0] && r.ring[1] >= r.clip[1] && r.ring[2] <= r.clip[2] && r.ring[3] <= r.clip[3], JSON.stringify(r));

  // [word whose × is pressed, where the focus goes]
  for (const [word, next] of [['饮血', '去掉 夺萃'], ['夺萃', 'f-word'], ['无尽', 'f-word']]) {
    await p.focus(`#words button[aria-label="去掉 ${word}"]`);
    await p.keyboard.press('Enter');
    assert.equal(await focused(), next, `after ${word}`);
  }
  assert.deepEqual(await pageRows(p), consoleRows({ n: '3' }));
});

// ===== the chart =====

test('pointing between two lines 2 px apart picks the nearer, measured at the pointer\'s armour', async t => {
  const p = await tab(t, { n: '1' });
  await chartDrawn(p);
  // Screen points where two lines, as drawn, are 1.6 to 2.6 px apart at a
  // whole pixel's x away from a sample, and no third line is near: at a
  // whole pixel's y nearer each of the two.
  const spots = await p.evaluate(() => {
    const paths = [...document.querySelectorAll('#chart path')];
    const m = paths[0].ownerSVGElement.getScreenCTM();
    const pts = e => e.getAttribute('d').slice(1).split('L').map(s => s.split(' ').map(Number)).map(([x, y]) => [m.a * x + m.e, m.d * y + m.f]);
    const lines = paths.map(e => ({ name: e.dataset.name, pts: pts(e) }));
    const yAt = (l, x) => {
      const i = l.pts.findIndex(([px]) => px > x);
      const [x0, y0] = l.pts[i - 1], [x1, y1] = l.pts[i];
      return { y: y0 + (y1 - y0) * (x - x0) / (x1 - x0), off: Math.min(x - x0, x1 - x) / (x1 - x0) };
    };
    const out = [];
    const xs = lines[0].pts.map(q => q[0]);
    for (let x = Math.ceil(xs[0]) + 1; x < xs[xs.length - 1] - 1; x++) {
      const at = lines.map(l => ({ name: l.name, ...yAt(l, x) })).sort((a, c) => a.y - c.y);
      if (at[0].off < 0.3) continue;
      for (let k = 0; k + 1 < at.length; k++) {
        const [a, c] = [at[k], at[k + 1]], gap = c.y - a.y;
        if (gap < 1.6 || gap > 2.6) continue;
        if ((k > 0 && a.y - at[k - 1].y < 4) || (k + 2 < at.length && at[k + 2].y - c.y < 4)) continue;
        for (const y of [Math.floor(a.y), Math.ceil(a.y), Math.floor(c.y), Math.ceil(c.y)]) {
          const da = Math.abs(y - a.y), dc = Math.abs(y - c.y);
          if (Math.abs(da - dc) >= 0.4) out.push({ x, y, want: da < dc ? a.name : c.name });
        }
      }
    }
    return out;
  });
  assert.ok(spots.length >= 4, `${spots.length} spots`);
  for (const s of spots.filter((_, i) => i % Math.ceil(spots.length / 12) === 0)) {
    await p.mouse.move(s.x, s.y);
    assert.match(await p.$eval('#tip', e => e.textContent), new RegExp(`^${s.want}　`), JSON.stringify(s));
  }
});

test('in 全部显示 the chart follows the rows at the top of the box as it scrolls', async t => {
  const p = await tab(t, { n: '4' });
  await p.click('#all');
  await p.waitForSelector('#ranking[aria-busy="false"]');
  await chartDrawn(p);
  for (const y of [2400, 40000, 0]) {
    await p.$eval('#box', (e, y) => { e.scrollTop = y; }, y);
    await p.waitForFunction(() => {
      const rows = [...document.querySelectorAll('#ranking tbody tr')].slice(0, 5).map(tr => tr.dataset.name);
      const drawn = [...document.querySelectorAll('#chart path')].map(e => e.dataset.name);
      return document.getElementById('chart').getAttribute('aria-busy') === 'false' && rows.join() === drawn.join();
    }, { timeout: 5000 });
  }
});

// ===== axe-core =====

test('axe-core finds no violation, wide, on a phone with the folds open, dark, and sorted with twins folded', async t => {
  const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  // With every part of the page filled: items held and left out, the next
  // item, the builds that complete it, the order to buy and the leader at
  // every armour too.
  const q = { n: '2', f: '无尽', pin: ['无尽羊刀', '无尽饮血'], own: '羊刀', x: '鞋子' };
  const cases = [['wide', DESK, [], false], ['phone', PHONE, [], true], ['dark', DESK, DARK, false], ['sorted', DESK, [], false, { sort: '-aps', same: '1' }]];
  for (const [what, viewport, features, open, more = {}] of cases) {
    const p = await tab(t, { ...q, ...more }, viewport, features);
    await chartDrawn(p);
    await p.waitForSelector('#leaders[aria-busy="false"] li');
    await p.waitForSelector('#order[aria-busy="false"] li');
    await p.waitForSelector('#complete[aria-busy="false"] tbody tr');
    if (open) {
      await p.tap('#fold');
      await p.tap('#more');
    }
    await p.evaluate(axe);
    const v = await p.evaluate(async () => (await window.axe.run(document)).violations
      .map(x => `${x.id}: ${x.nodes.map(n => n.target.join(' ')).slice(0, 3).join(', ')}`));
    assert.deepEqual(v, [], what);
  }
});
