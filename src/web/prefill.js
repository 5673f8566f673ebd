// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the page's shell: the page's HTML with its bundled stylesheet and
// script (esbuild's main.css and main.js, in place of the tags that name
// them), and what the page shows before its engine has started, asked of
// that engine (built for node) through the page's own binding: each field's start-up value, the settings' folded line (as
// web/narrow.js writes it), the rows of 20 item buttons, and the rows a
// page of the ranking holds, whose room is kept until they come. The page
// then paints its first frame as it will stay, instead of moving when the
// engine is ready.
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
  fs.writeFileSync(output, page);
})();
