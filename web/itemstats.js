// SPDX-License-Identifier: GPL-3.0-or-later
// The item section: the 20 items' four values as fields, each read and
// refused by the engine as the console's item file reads a value, a
// refused one marked with the reason and its range while the value in
// force stays; the compiled-in values put back; the table in force saved,
// and a picked file loaded, in the console's item file format. Every rule
// of the format (ranges, messages, shortest forms, the file's lines) is
// the engine's (engine.js); this module lays it out.
import { $ } from './dom.js';
import { again, remember, st } from './state.js';

// The fields, item by item and value by value, once laid out.
let inputs = [];

// The table's rows: an item a row, its name, then a field a value, each
// labelled with the item and the value's name.
function build(kv) {
  const head = $('items-table').tHead.rows[0];
  for (const f of kv.itemFields) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = f.name;
    head.append(th);
  }
  inputs = kv.items.map((name, it) => {
    const tr = document.createElement('tr'), th = document.createElement('th');
    th.scope = 'row';
    th.textContent = name;
    tr.append(th);
    const row = kv.itemFields.map((f, k) => {
      const td = document.createElement('td'), input = document.createElement('input');
      input.id = `it-${it}-${k}`;
      input.dataset.it = it;
      input.dataset.f = k;
      input.inputMode = f.kind === 'single' ? 'decimal' : 'numeric';
      input.setAttribute('aria-label', `${name} ${f.name}`);
      td.append(input);
      tr.append(td);
      return input;
    });
    $('items-table').tBodies[0].append(tr);
    return row;
  });
}

// What the section was last drawn for.
let drawn = [];

// Writes each field's text (as typed, or the value in force), marks the
// refused fields with the engine's reason and the values that are not the
// compiled-in ones, and says what the link's items and the file picked
// last came to.
export function draw() {
  const kv = st.kv;
  if (!inputs.length) build(kv);
  const now = [kv, st.its, st.itemTyped, st.itemBad, st.itemNote, st.itemAlert];
  if (now.every((x, k) => x === drawn[k])) return;
  drawn = now;
  const table = kv.table(), said = [];
  inputs.forEach((row, it) => row.forEach((input, f) => {
    const key = it + ':' + f, text = st.itemTyped[key] ?? table[it][f], why = st.itemBad[key];
    if (input.value !== text) input.value = text;
    input.classList.toggle('changed', table[it][f] !== kv.builtIn[it][f]);
    if (why) {
      input.setAttribute('aria-invalid', 'true');
      input.setAttribute('aria-describedby', 'im-' + key.replace(':', '-'));
      said.push([key, `${kv.items[it]} ${kv.itemFields[f].name}：${why}`]);
    } else {
      input.removeAttribute('aria-invalid');
      input.removeAttribute('aria-describedby');
    }
  }));
  $('items-msgs').replaceChildren(...said.map(([key, text]) => {
    const li = document.createElement('li');
    li.id = 'im-' + key.replace(':', '-');
    li.textContent = text;
    return li;
  }));
  // On paper, the values that are not the compiled-in ones, in a line.
  const changed = inputs.map((row, it) => it).filter(it => table[it].some((v, f) => v !== kv.builtIn[it][f]));
  $('items-now').textContent = changed.length
    ? '改过的装备数值：' + changed.map(it => kv.items[it] + ' ' + kv.itemFields.map((f, k) => f.name + ' ' + table[it][k]).join(' ')).join('；')
    : '装备数值均为内置数值。';
  $('items-note').textContent = st.itemNote;
  $('items-alert').hidden = !st.itemAlert;
  $('items-alert').textContent = st.itemAlert;
}

// ===== changes =====

// The items in force as the engine now holds them: a new ranking, and a new
// address, when they differ from those the page ranked.
function follow(its) {
  if (its.join('\n') === st.its.join('\n')) return false;
  st.its = its;
  again();
  return true;
}

// A field's text taken: read by the engine at once, so that each key's
// text that it takes is in force when a later one is refused, and ranked
// in the next frame, as a setting's (form.js).
function typed(input, next) {
  const kv = st.kv, it = Number(input.dataset.it), f = Number(input.dataset.f), key = it + ':' + f;
  const text = kv.clip(input.value), why = kv.setItem(it, f, text);
  const bad = { ...st.itemBad };
  if (why) bad[key] = why;
  else delete bad[key];
  st.itemTyped = { ...st.itemTyped, [key]: text };
  st.itemBad = bad;
  follow(kv.itemLinks());
  next();
  remember(!st.typing);
  st.typing = true;
}

// The table put in force by a button or a file: the fields show it, with
// nothing refused.
function replaced(render, note) {
  st.itemTyped = {};
  st.itemBad = {};
  st.itemNote = note;
  st.itemAlert = '';
  follow(st.kv.itemLinks());
  remember(true);
  render();
}

// A picked file: refused by its size before it is read when it is larger
// than any table, else read by the engine as the console's --items reads
// it; a refused one changes nothing, and the alert says its line and why.
async function picked(input, render) {
  const file = input.files[0];
  if (!file) return;
  const data = file.size > st.kv.itemcap ? null : new Uint8Array(await file.arrayBuffer());
  input.value = '';  // the same file picked again is read again
  const why = st.kv.readItems(file.name, file.size, data);
  if (!why) return replaced(render, `已载入装备文件 ${file.name}。`);
  st.itemAlert = '装备文件未载入，排名不变：' + why;
  render();
}

// ===== the file =====

// The saved file's address, and the table it holds.
let url = '', held = null;

// Puts a file of the table in force on the link, unless it holds it already.
function make() {
  if (held === st.its && url) return;
  if (url) URL.revokeObjectURL(url);
  url = URL.createObjectURL(new Blob([st.kv.itemFile()], { type: 'text/plain;charset=utf-8' }));
  $('items-file').href = url;
  held = st.its;
}

// Connects the fields, the button, the file link and the file picker.
// While an input method composes a text, nothing is taken; the text is
// taken when the composition ends.
export function wire(render, next) {
  const body = $('items-table').tBodies[0];
  const ours = e => e.target.dataset?.it !== undefined;
  body.addEventListener('input', e => {
    if (ours(e) && !e.isComposing && !st.composing) typed(e.target, next);
  });
  body.addEventListener('compositionstart', () => { st.composing = true; });
  body.addEventListener('compositionend', e => {
    st.composing = false;
    if (ours(e)) typed(e.target, next);
  });
  body.addEventListener('change', () => { st.typing = false; });
  $('items-reset').addEventListener('click', () => {
    st.kv.useItems([]);
    replaced(render, '');
  });
  for (const ev of ['pointerdown', 'focus', 'click', 'contextmenu']) $('items-file').addEventListener(ev, make);
  $('items-load').addEventListener('change', e => picked(e.target, render));
}
