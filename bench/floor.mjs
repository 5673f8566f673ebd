// SPDX-License-Identifier: GPL-3.0-or-later
// The floor that bench/web.mjs measures the page against: a bare page with
// the page's controls (the same ids, so that the same inputs reach it) and
// a table of the same 20 rows, which every input only writes again, new
// rows with the same text. No engine, no chart, no other part: what any
// input costs the browser at the least, on this machine, in this run.
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// The floor's script: every input, click and submit writes the 20 rows
// anew from the same texts.
function floorScript() {
  const rows = JSON.parse(document.getElementById('rows').textContent);
  const tbody = document.querySelector('#ranking tbody');
  const draw = () => {
    tbody.replaceChildren(...rows.map(cells => {
      const tr = document.createElement('tr');
      cells.forEach((c, i) => {
        const td = document.createElement(i ? 'td' : 'th');
        if (!i) {
          const pin = document.createElement('button');
          pin.className = 'pin';
          pin.textContent = '☆';
          td.append(pin);
        }
        td.append(c);
        tr.append(td);
      });
      return tr;
    }));
  };
  document.addEventListener('input', draw);
  document.addEventListener('click', e => { if (e.target.closest('button')) draw(); });
  document.addEventListener('submit', e => { e.preventDefault(); draw(); });
  draw();
}

// Writes the floor page for these rows (each a list of 12 cell texts, as
// the engine's first page shows them) into a folder of its own; its file:
// address.
export function floorURL(rows) {
  const html = `<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>floor</title>
<style>
body { font: 15px/1.45 "WenQuanYi Micro Hei", sans-serif; margin: 8px 16px; }
table { border-collapse: separate; border-spacing: 0; white-space: nowrap; }
th, td { line-height: 31px; padding: 0 9px; text-align: right; border-bottom: 1px solid #eee; }
#box { overflow: auto; height: 660px; width: fit-content; }
</style></head><body>
<form id="settings"><input id="f-armor" name="armor" value="0"><input id="f-n" name="n" value="5"></form>
<form id="filter-form"><input id="f-word" name="word"><button type="submit">筛选</button></form>
<div id="items"><button type="button" data-word="饮血">饮血</button></div>
<div id="box"><table id="ranking" aria-busy="false"><tbody></tbody></table></div>
<button type="button" id="next">下一页</button><button type="button" id="all">全部显示</button>
<div id="chart" aria-busy="false"></div><ol id="leaders" aria-busy="false"><li>0</li></ol>
<script type="application/json" id="rows">${JSON.stringify(rows).replace(/</g, '\\u003c')}</script>
<script>(${floorScript})();</script>
</body></html>`;
  const file = join(mkdtempSync(join(tmpdir(), 'kelvora-floor-')), 'floor.html');
  writeFileSync(file, html);
  return pathToFileURL(file).href;
}
