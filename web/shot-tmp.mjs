import { launch, open, settled } from './test/harness.mjs';
const b = await launch();
for (const dark of [true, false]) {
  const p = await open(b, { n: '2', it: ['幕刃:60:12.5:0:30', '无尽:1:x:1:1'] }, { width: 360, height: 740, hasTouch: true, isMobile: true });
  if (dark) await p.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  await p.$eval('#it-0-2', e => { e.value = '101'; e.dispatchEvent(new InputEvent('input', { bubbles: true })); });
  await (await p.$('#items-load')).uploadFile('/tmp/itempage-bad.txt');
  await new Promise(r => setTimeout(r, 500));
  await settled(p);
  const el = await p.$('#itemstats');
  await el.screenshot({ path: `/tmp/itempage-${dark ? 'dark' : 'light'}360.png`, clip: undefined });
  await p.close();
}
await b.close();
