// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's tests share: the built files, the page's own engine
// binding (web/engine.js) under node, headless Chromium opening the page
// from file://, the page's tables read back as text, the native console
// run for the same settings, and the recorded dialogues.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

// ===== files =====

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const pagePath = process.env.KV_PAGE || join(root, 'build-web/kelvora.html');
export const nodeModule = join(dirname(pagePath), 'kelvora-node.js');
export const native = process.env.KV_NATIVE || join(root, 'build/kelvora');
export const transcripts = join(root, 'tests/transcripts');

// The recorded dialogues: name, input bytes, and the expected output's bytes
// or, for a long one, its SHA-256 in hex.
export function dialogues() {
  return readdirSync(transcripts).filter(f => f.endsWith('.in')).sort().map(f => {
    const base = join(transcripts, f.slice(0, -3));
    const d = { name: f.slice(0, -3), input: readFileSync(base + '.in') };
    try {
      d.output = readFileSync(base + '.out');
    } catch {
      d.sha256 = readFileSync(base + '.sha256', 'latin1').split(/\s/)[0];
    }
    return d;
  });
}

// The page's engine binding, a fresh engine under node through that
// binding, and the settings' names in the engine's order (the binding
// learns them from the first engine).
const require = createRequire(import.meta.url);
export const binding = await import(pathToFileURL(join(root, 'web/engine.js')).href);
export function engine() {
  return binding.open(require(nodeModule));
}
await engine();
export const FIELDS = binding.FIELDS;

// ===== the browser =====

// Headless Chromium as root, with nothing of its own reaching for the
// network (which this closed machine refuses), in a profile of its own.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'kelvora-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.KV_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Headless Chromium for a test file: launched before its tests and closed
// after them. tab(t, query, viewport) opens the page on a link in a tab
// that is closed after test t, and that must have thrown no script error
// and asked nothing of the network.
export function chromium() {
  const c = { browser: null };
  before(async () => { c.browser = await launch(); });
  after(async () => { await c.browser?.close(); });
  c.tab = async (t, query, viewport, first) => {
    const page = await open(c.browser, query, viewport, first);
    t.after(async () => {
      assert.deepEqual(page.outside, [], 'requests that leave the machine');
      assert.deepEqual(page.errors, [], 'script errors');
      await page.close();
    });
    return page;
  };
  return c;
}

// The page's address with a query: an object whose values are strings or
// arrays of strings (f and pin, once each).
export function pageURL(query = {}) {
  const q = new URLSearchParams();
  for (const [k, v] of Object.entries(query)) for (const x of [].concat(v)) q.append(k, x);
  const s = q.toString();
  return pathToFileURL(pagePath).href + (s ? '?' + s : '');
}

// Open the page in a new tab and wait until its ranking has rows, or it
// says nothing was found. The tab records every request that would leave
// the machine (anything but file: and data:) and every script error; a
// function `first` runs in the tab before the page's own scripts.
export async function open(browser, query, viewport = { width: 1280, height: 900 }, first = null) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (first) await page.evaluateOnNewDocument(first);
  page.outside = [];
  page.errors = [];
  page.on('request', r => { if (!/^(file|data|blob):/.test(r.url())) page.outside.push(r.url()); });
  page.on('pageerror', e => page.errors.push(String(e)));
  page.on('console', m => { if (m.type() === 'error') page.errors.push(m.text()); });
  await page.goto(pageURL(query));
  await settled(page);
  return page;
}

// Clicks an element as a person would once it stands still: scrolled to
// the middle of the screen and given two frames, so that the sections
// above it that are laid out only when near (content-visibility) have
// taken their size and moved it no more.
export async function press(page, selector) {
  await page.$eval(selector, e => e.scrollIntoView({ block: 'center' }));
  await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.click(selector);
}

// Wait until the ranking has rows or the status says none were found, and
// is not busy (a key typed in a field is ranked in the next frame).
export async function settled(page) {
  await page.waitForFunction(() =>
    !document.querySelector('#ranking[aria-busy="true"]')
    && (document.querySelector('#ranking tbody tr') || /没有找到/.test(document.querySelector('#status')?.textContent || '')),
  { polling: 'mutation', timeout: 20000 });
}

// Puts in the page, in place of its engine, a new one whose export
// kv_<name> faults as a WebAssembly trap does: rank, the pass a change asks
// for; set, the reading of a typed setting. Until then the new engine
// answers as any other, at its start-up settings with the compiled-in items.
// It is put in once every part of the page is drawn (none busy): a part
// still being worked out for the first pass, drawn late, would otherwise
// meet the fault first, and the engine be replaced before the test's own
// change reaches it.
export async function faulty(page, name) {
  await page.waitForFunction(() => !document.querySelector('[aria-busy="true"]'), { polling: 'mutation', timeout: 20000 });
  await page.evaluate(async name => {
    const { st, engine } = window.kelvora;
    st.kv = await engine.open(async () => {
      const M = await createKelvora();
      M['_kv_' + name] = () => { throw new WebAssembly.RuntimeError('memory access out of bounds'); };
      return M;
    });
  }, name);
}

// Sets a field's text as a paste does, one input event for all of it, and
// waits for the ranking to settle.
export async function paste(page, selector, text) {
  await page.$eval(selector, (e, v) => {
    e.value = v;
    e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }, text);
  await settled(page);
}

// The page's address, once it is written: the page writes it after the
// frame that shows a change, and so before a task queued after that frame.
export function address(page) {
  return page.evaluate(() => new Promise(r => requestAnimationFrame(() => setTimeout(() => r(location.href)))))
    .then(href => new URL(href));
}

// The rows of a table that a selector picks, as shown: each row's cells'
// text, blanks at the ends of each cell dropped.
export function cells(page, rows) {
  return page.$$eval(rows, trs => trs.map(tr => [...tr.cells].map(c => c.textContent.trim())));
}

export const pageRows = page => cells(page, '#ranking tbody tr');
export const pageHead = page => cells(page, '#ranking thead tr');
// A pinned row's twelve fields, its gap to the top (a thirteenth cell) aside.
export const pinnedRows = async page => (await cells(page, '#pinned tbody tr')).map(r => r.slice(0, 12));

// ===== the native console =====

// The console's answers for these settings (the link's names and text);
// a missing one is kept (answered with 0), as a refused one is not applied.
function answers(s) {
  const base = s.ad === undefined ? '0' : [s.ad, s.aps, s.gain, s.armor].join(' ');
  const onhit = s.pb === undefined ? '0' : [s.pb, s.mq, s.sx].join(' ');
  return `${base}\n${onhit}\n${s.n ?? 1}\n`;
}

// Why the native console cannot be run, and how to build it, or '' where
// it can. Checked once before the tests (test/native.mjs), and by every
// run, whose failed start would otherwise say only that it exited with null.
export function nativeMissing() {
  try {
    accessSync(native, constants.X_OK);
    return '';
  } catch (e) {
    return nativeHelp({ ENOENT: 'it is not there', EACCES: 'it is not executable' }[e.code] || e.message);
  }
}

function nativeHelp(reason) {
  const named = process.env.KV_NATIVE ? ' (named by KV_NATIVE)' : '';
  return `the native console ${native}${named} cannot be run: ${reason}.\n` +
    'The page\'s rows are compared with the console\'s. Build it from the top folder\n' +
    'with the README\'s line:\n' +
    `    ${buildLine()}\n` +
    'or name a console built elsewhere with KV_NATIVE=/path/to/kelvora.';
}

// The README's build and run line, less its run: the build as a newcomer
// makes it.
function buildLine() {
  try {
    const m = readFileSync(join(root, 'README.md'), 'utf8').match(/^ {4}(.*\S) && \.\/build\/kelvora$/m);
    if (m) return m[1];
  } catch {
    // No README to read: the words below say where the line is.
  }
  return '(README.md, "Build and run")';
}

// Run build/kelvora -e UTF-8 on these settings, then each filter word, then
// the given commands (default "/": everything visible), with any options
// before (--items FILE). Returns every listing it printed, each as
// { head, rows } with a row's 12 fields trimmed.
export function consoleListings(settings, words = [], commands = ['/'], options = []) {
  const input = answers(settings) + [...words, ...commands].map(w => w + '\n').join('');
  const r = spawnSync(native, [...options, '-e', 'UTF-8'], { input, maxBuffer: 1 << 28 });
  if (r.error) throw new Error(nativeMissing() || nativeHelp(r.error.message));
  if (r.status !== 0) throw new Error(`${native} exited with ${r.status ?? r.signal}: ${r.stderr}`);
  return binding.listings(r.stdout.toString('utf8')).map(l => ({ head: l.head, rows: l.rows.map(x => x.cells) }));
}

// ===== shown figures =====

// The gain of one figure shown with two decimals over another, as the page
// shows it: their difference in cents, then its percentage of the second,
// where that is not 0.00: "+d.dd (+p.pp%)".
export function gain(a, b) {
  const cents = s => BigInt(s.replace('.', ''));
  const d = cents(a) - cents(b), abs = d < 0n ? -d : d;
  const s = String(abs).padStart(3, '0');
  const points = (d < 0n ? '-' : '+') + s.slice(0, -2) + '.' + s.slice(-2);
  if (cents(b) === 0n) return points;
  return `${points} (${fixed2(Number(points) / Number(b) * 100)}%)`;
}

// A number with its sign and two decimals, rounded as printf rounds: from
// its exact decimal value (toFixed(100) gives every digit of a double of
// this size), a half to the even cent.
function fixed2(x) {
  const [whole, frac] = Math.abs(x).toFixed(100).split('.');
  let cents = BigInt(whole + frac.slice(0, 2));
  const rest = frac.slice(2), half = '5'.padEnd(rest.length, '0');
  if (rest > half || (rest === half && cents % 2n)) cents++;
  const s = String(cents).padStart(3, '0');
  return (x < 0 ? '-' : '+') + s.slice(0, -2) + '.' + s.slice(-2);
}
