// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's pictures of the page: a five-item ranking without
// 鞋子, with its chart and a pinned build, the next item after 无尽 and
// 羊刀 and the leader at every armour, at a desktop's width and at a
// phone's.
// Run from the repository after building build-web/kelvora.html:
//   node web/screenshots.mjs
import { launch, open } from './test/harness.mjs';

const query = { n: '5', pin: '无尽破败魔切三项羊刀', own: ['无尽', '羊刀'], x: '鞋子' };
const b = await launch();
for (const [width, file] of [[1280, 'docs/page-desktop.png'], [360, 'docs/page-phone.png']]) {
  const p = await open(b, query, { width, height: 900 });
  await p.waitForSelector('#chart[aria-busy="false"]');
  await p.waitForSelector('#leaders[aria-busy="false"]');
  await p.screenshot({ path: file, fullPage: true });
  await p.close();
}
await b.close();
