// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the page's shell: the page's HTML with its bundled stylesheet and
// script (esbuild's main.css and main.js, in place of the tags that name
// them), and what the page shows before its engine has started, asked of
// that engine (built for node) through the page's own binding: each field's start-up value, the settings' folded line (as
// web/narrow.js writes it), the rows of 20 item buttons, and the rows a
// page of the ranking holds, whose room is kept until they come. The page
// then paints its first frame as it will stay, instead of moving when the
// engine is ready.
// It writes in the ranking's first page for the start-up values too, as
// web/rows.js draws it, and a script in the head that marks the page
// (data-asked) when its address asks for anything else, so that those rows
// are never shown for it (web/start.css, web/main.js).
// usage: node prefill.js IN OUT MODULE BINDING BUNDLE
//   (BUNDLE: the folder of esbuild's main.js and main.css)
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');

const [input, output, mod, binding, bundle] = process.argv.slice(2);
const load = file => import(pathToFileURL(path.resolve(file)).href);

// Text for an attribute or an element's content.
const esc = s => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// Replace the one occurrence of `from` in page by `to`, or stop the build.
function once(page, from, to) {
  const at = page.indexOf(from);
  if (at < 0 || page.indexOf(from, at + 1) >= 0) {
    console.error(`prefill: ${input} should hold ${from} once`);
    process.exit(1);
  }
  return page.slice(0, at) + to + page.slice(at + from.length);
}

// The bundle's file, to be put inside a <style> or <script> element, which
// a closing tag in the file would end early: the build stops on one.
function inner(name) {
  const text = fs.readFileSync(path.join(bundle, name), 'utf8');
  if (/<\/(script|style)/i.test(text)) {
    console.error(`prefill: ${name} holds a closing tag`);
    process.exit(1);
  }
  return text;
}

// The head's script: marks the page (data-asked on <html>) unless every
// parameter of its address is a setting, once, at its start-up value: the
// written-in rows are then not the ones it asks for. It runs before the
// body is parsed, and so before anything is painted.
function asks(start) {
  const q = new URLSearchParams(location.search);
  for (const k of q.keys()) {
    if (!Object.hasOwn(start, k) || q.getAll(k).length > 1 || q.get(k) !== start[k]) {
      document.documentElement.dataset.asked = '';
      return;
    }
  }
}

// The ranking's first page for the start-up values: its head, its rows,
// the status line and the pager, each as web/table.js and web/rows.js draw
// them, so that the engine, drawing the same, changes nothing on screen.
// The ranking stays busy (aria-busy) until the engine has drawn it.
function ranking(page, kv) {
  const total = kv.rank();
  const { head, rows } = kv.show(0, kv.page);
  const help = i => {
    const m = page.match(new RegExp(`<dd id="col-${i}">([^<]*)</dd>`));
    if (!m) {
      console.error(`prefill: ${input} should explain column ${i} in plain text`);
      process.exit(1);
    }
    return m[1].replace(/"/g, '&quot;');   // text as the source writes it, for an attribute
  };
  const ths = head.map((h, i) => `<th scope="col" aria-describedby="col-${i}" title="${help(i)}">${esc(i === head.length - 1 ? 'NO' : h)}</th>`);
  const trs = rows.map(r => {
    const label = esc('固定 ' + r.name);
    const tds = r.cells.slice(1, 12).map(c => `<td>${esc(c)}</td>`).join('');
    return `<tr data-name="${esc(r.name)}"><th scope="row" style="--c: transparent;"><button type="button" class="pin" aria-pressed="false" aria-label="${label}"></button>${esc(r.name)}</th>${tds}</tr>`;
  });
  const key = head.map(esc).join('&#9;');
  page = once(page, '<table id="ranking"><thead></thead><tbody></tbody></table>',
    `<table id="ranking" aria-busy="true"><thead data-key="${key}"><tr>${ths.join('')}</tr></thead><tbody>${trs.join('')}</tbody></table>`);
  const status = page.match(/<p id="status" role="status">([^<]*)(<span class="slow">[^<]*<\/span>)<\/p>/);
  if (!status) {
    console.error(`prefill: ${input} should hold the status line`);
    process.exit(1);
  }
  page = once(page, status[0], `<p id="status" role="status"><span class="pre">共 ${total} 个组合</span><span class="wait">${status[1]}</span>${status[2]}</p>`);
  page = once(page, '<span id="where"></span>', `<span id="where">${rows.length ? '1–' + rows.length + ' / ' + total : ''}</span>`);
  page = once(page, '<button type="button" id="prev">', '<button type="button" id="prev" disabled>');
  if (rows.length >= total) page = once(page, '<button type="button" id="next">', '<button type="button" id="next" disabled>');
  return page;
}

(async () => {
  const engine = await load(binding);
  const narrow = await load(path.join(path.dirname(binding), 'narrow.js'));
  const kv = await engine.open(require(path.resolve(mod)));
  let page = fs.readFileSync(input, 'utf8');
  page = once(page, '<link rel="stylesheet" href="main.css">', '<style>\n' + inner('main.css') + '</style>');
  page = once(page, '<script src="main.js"></script>', '<script>\n' + inner('main.js') + '</script>');
  for (const f of engine.FIELDS) {
    const tag = `<input id="f-${f}" name="${f}"`;
    page = once(page, tag, `${tag} value="${esc(kv.start[f])}"`);
  }
  const box = '<div class="scroll" id="box"';
  page = once(page, box, `${box} style="--page: ${kv.page}"`);
  const line = '<span id="line">';
  page = once(page, line + '设置</span>', line + narrow.parts(kv.start).map(t => `<span>${esc(t)}</span>`).join(narrow.GAP) + '</span>');
  // Each row of item buttons, as filters.buttons makes it: the filter's,
  // and those of items left out and held.
  for (const [id, key] of [['items', 'word'], ['out-items', 'item'], ['own-items', 'item']]) {
    const row = (page.match(new RegExp(`<div id="${id}"[^>]*>`)) || [`<div id="${id}">`])[0];
    page = once(page, row + '</div>', row + kv.items.map(w =>
      `<button type="button" data-${key}="${esc(w)}" aria-pressed="false">${esc(w)}</button>`).join('') + '</div>');
  }
  page = ranking(page, kv);
  page = once(page, '</head>', '<script>(' + asks + ')(' + JSON.stringify(kv.start) + ');</script>\n</head>');
  fs.writeFileSync(output, page);
})();
