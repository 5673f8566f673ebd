// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's pictures of the page: a five-item ranking without
// 鞋子, with its chart and a pinned build, the next item after 无尽 and
// 羊刀 and the leader at every armour, at a desktop's width, on a phone's
// first screen (360 × 740, touch), and in the dark theme.
// Run from the repository after building build-web/kelvora.html:
//   node web/screenshots.mjs
import { launch, open } from './test/harness.mjs';

const query = { n: '5', pin: '无尽破败魔切三项羊刀', own: ['无尽', '羊刀'], x: '鞋子' };
const shots = [
  { file: 'docs/page-desktop.png', viewport: { width: 1280, height: 900 }, fullPage: true },
  { file: 'docs/page-phone.png', viewport: { width: 360, height: 740, hasTouch: true, isMobile: true }, fullPage: false },
  { file: 'docs/page-dark.png', viewport: { width: 1280, height: 900 }, fullPage: true, dark: true },
];
const b = await launch();
for (const { file, viewport, fullPage, dark } of shots) {
  const p = await open(b, query, viewport);
  if (dark) await p.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  await p.waitForSelector('#chart[aria-busy="false"]');
  await p.waitForSelector('#leaders[aria-busy="false"]');
  await p.screenshot({ path: file, fullPage });
  await p.close();
}
await b.close();
