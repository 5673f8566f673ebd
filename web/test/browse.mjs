// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's UI tests share: a headless Chromium from Debian, the page
// opened from file:// with a query at a width, a table's cells as text, and
// the native console's rows for the same answers.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const root = resolve(import.meta.dirname, '../..');
const page = process.env.KV_PAGE || join(root, 'build-web/kelvora.html');
const native = process.env.KV_NATIVE || join(root, 'build/kelvora');

// A browser with its own empty profile, kept off every network.
export async function browser() {
  const dir = mkdtempSync(join(tmpdir(), 'kv-chromium-'));
  const b = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    userDataDir: dir,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const close = b.close.bind(b);
  b.close = async () => { await close(); rmSync(dir, { recursive: true, force: true }); };
  return b;
}

// The page opened with a query at a width, once its first ranking is drawn;
// a script error fails the test that made it.
export async function open(b, query = '', width = 1280) {
  const p = await b.newPage();
  p.on('pageerror', e => { throw e; });
  await p.setViewport({ width, height: 800 });
  await p.goto('file://' + page + query);
  await p.waitForSelector('html[data-ready]');
  return p;
}

// The trimmed texts of each row's cells, for the rows a selector finds.
export function cells(p, rows) {
  return p.$$eval(rows, trs => trs.map(tr => [...tr.cells].map(c => c.textContent.trim())));
}

// The rows of the last listing the console (-e UTF-8) prints for these
// answers and then these command words, each row split into its 12 fields,
// blanks at their ends dropped.
export function consoleRows(answers, commands = '') {
  const out = execFileSync(native, ['-e', 'UTF-8'], { input: [...answers, commands, ''].join('\n'), maxBuffer: 1 << 26 }).toString();
  const listing = out.split(/^组合.*$/m).at(-1);
  return listing.split('\n').filter(l => /\tNO：\d+$/.test(l)).map(l => l.split('\t').map(f => f.trim()));
}
