// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's pictures of the page: a five-item ranking with its
// chart and a pinned build, at a desktop's width and at a phone's.
// Run from the repository after building build-web/kelvora.html:
//   node web/screenshots.mjs
import { launch, open } from './test/harness.mjs';

const query = { n: '5', pin: '无尽破败魔切三项羊刀' };
const b = await launch();
for (const [width, file] of [[1280, 'docs/page-desktop.png'], [360, 'docs/page-phone.png']]) {
  const p = await open(b, query, { width, height: 900 });
  await p.waitForSelector('#chart[aria-busy="false"]');
  await p.screenshot({ path: file, fullPage: true });
  await p.close();
}
await b.close();
