// SPDX-License-Identifier: GPL-3.0-or-later
// Every recorded dialogue, run through the web entry point compiled to
// WebAssembly, must give the console's bytes: under node, and inside the
// page in headless Chromium.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { dialogues, engine, launch, open } from './harness.mjs';

// The output's bytes against the recorded ones, or their checksum.
function check(d, got) {
  if (d.output) assert.ok(Buffer.compare(got, d.output) === 0, `${d.name}: ${got.length} bytes, ${d.output.length} expected`);
  else assert.equal(createHash('sha256').update(got).digest('hex'), d.sha256, d.name);
}

const all = dialogues();

describe('recorded dialogues under node', () => {
  let kv;
  before(async () => { kv = await engine(); });
  for (const d of all) {
    test(d.name, () => {
      check(d, Buffer.from(kv.dialogue(d.input)));
    });
  }
});

describe('recorded dialogues in Chromium', () => {
  let browser, page;
  before(async () => {
    browser = await launch();
    page = await open(browser, {});
  });
  after(async () => { await browser?.close(); });
  for (const d of all) {
    test(d.name, async () => {
      // A fresh instance of the page's own module, through the page's own
      // binding, so the page's state is left alone; bytes cross as base64.
      const b64 = await page.evaluate(async input => {
        const kv = await window.kelvora.engine.open(createKelvora);
        const out = kv.dialogue(Uint8Array.from(atob(input), c => c.charCodeAt(0)));
        let s = '';
        for (let i = 0; i < out.length; i += 0x8000) s += String.fromCharCode.apply(null, out.subarray(i, i + 0x8000));
        return btoa(s);
      }, d.input.toString('base64'));
      check(d, Buffer.from(b64, 'base64'));
    });
  }
});
