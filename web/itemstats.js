// SPDX-License-Identifier: GPL-3.0-or-later
// The item section: every item's four values and its rules as fields,
// each read and refused by the engine as the console's item file reads a
// value, a refused one marked with the reason and its range while the
// value in force stays; an item removed and put back, an item added (a
// line as the item file writes one); the compiled-in table put back; the
// table in force saved, and a picked file loaded, in the console's item
// file format. Every rule
// of the format (ranges, messages, shortest forms, the file's lines) is
// the engine's (engine.js); this module lays it out.
import { $ } from './dom.js';
import { fields } from './form.js';
import { again, remember, st } from './state.js';

// The fields, item by item and value by value, as last laid out, and the
// slots' names they were laid out for.
let inputs = [], laid = '';

// Whether the item named so is removed: its link's text says so.
const gone = name => st.its.includes(name + ':-');

// The table's rows: an item a row (its slot's), its name, then a field a
// value or rule, each labelled with the item and the value's name, then
// the button that removes the item or puts it back. Laid out again when
// the table's items change.
function build(kv, slots) {
  const head = $('items-table').tHead.rows[0];
  if (head.cells.length === 1) {
    for (const f of kv.itemFields) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = f.name;
      head.append(th);
    }
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = '去掉';
    head.append(th);
  }
  laid = slots.join('\n');
  $('items-table').tBodies[0].replaceChildren();
  inputs = slots.map((name, it) => {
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
    const td = document.createElement('td'), b = document.createElement('button');
    b.type = 'button';
    b.className = 'drop';
    b.dataset.name = name;
    td.append(b);
    tr.append(td);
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
  const now = [kv, st.its, st.itemTyped, st.itemBad, st.itemNote, st.itemAlert, st.itemAdd];
  if (now.every((x, k) => x === drawn[k])) return;
  drawn = now;
  const slots = kv.slots();
  if (!inputs.length || slots.join('\n') !== laid) build(kv, slots);
  const table = kv.table(), said = [];
  for (const b of $('items-table').querySelectorAll('button.drop')) {
    const off = gone(b.dataset.name);
    b.textContent = off ? '恢复' : '去掉';
    b.setAttribute('aria-label', (off ? '恢复 ' : '去掉 ') + b.dataset.name);
    b.closest('tr').classList.toggle('gone', off);
  }
  inputs.forEach((row, it) => row.forEach((input, f) => {
    const key = it + ':' + f, text = st.itemTyped[key] ?? table[it][f], why = st.itemBad[key];
    if (input.value !== text) input.value = text;
    input.disabled = gone(slots[it]);
    input.classList.toggle('changed', table[it][f] !== kv.builtIn[it]?.[f]);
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
  // An item's four values, then each rule that is not its compiled-in one
  // (an item added: not none); a removed item as removed.
  const NONE = ['0', '0', '0', '0', '200', ''];
  const was = (it, k) => kv.builtIn[it]?.[k] ?? (k < 4 ? null : NONE[k - 4]);
  const changed = inputs.map((row, it) => it).filter(it => gone(slots[it]) || table[it].some((v, k) => v !== was(it, k)));
  const line = it => (gone(slots[it]) ? slots[it] + ' 去掉' : slots[it] + ' ' + kv.itemFields
    .map((f, k) => (k < 4 || table[it][k] !== was(it, k) ? f.name + ' ' + table[it][k] : '')).filter(x => x).join(' '));
  $('items-now').textContent = changed.length ? '改过的装备数值：' + changed.map(line).join('；') : '装备数值均为内置数值。';
  $('items-note').textContent = st.itemNote;
  $('items-add-msg').textContent = st.itemAdd;
  $('items-alert').hidden = !st.itemAlert;
  $('items-alert').textContent = st.itemAlert;
}

// ===== changes =====

// The items in force as the engine now holds them: a new ranking, and a new
// address, when they differ from those the page ranked. A sort by a column
// the table no longer has (a price column, no price left) goes back to the
// console's order.
function follow(its) {
  if (its.join('\n') === st.its.join('\n')) return false;
  st.its = its;
  if (!st.kv.columns.some(c => c.key === st.sort.replace(/^-/, ''))) st.sort = '';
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
  st.itemAdd = '';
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
  fields(body, ours, input => typed(input, next));
  $('items-reset').addEventListener('click', () => {
    st.kv.useItems([]);
    replaced(render, '');
  });
  // An item removed, or put back: its link's text NAME:- given or taken
  // away; an item added is taken away with its link's text.
  $('items-table').addEventListener('click', e => {
    const b = e.target.closest('button.drop');
    if (!b) return;
    const name = b.dataset.name, mine = x => x === name + ':-' || x.startsWith(name + ':');
    const its = st.its.filter(x => !mine(x)), slots = st.kv.slots();
    const added = !st.kv.builtIn.some((r, it) => slots[it] === name);
    if (!gone(name) && !added) its.push(name + ':-');
    st.kv.useItems(its);
    replaced(render, '');
  });
  // An item added: a line as the item file writes one (its name, its four
  // values, any KEY=VALUE), read by the engine as a link's item.
  $('items-add').addEventListener('submit', e => {
    e.preventDefault();
    const words = st.kv.words($('items-new').value.replace(/\u3000/g, ' '));
    if (!words.length) return;
    const why = st.kv.useItems([...st.its, words.join(':')]).at(-1);
    if (why) {
      st.kv.useItems(st.its);
      st.itemAdd = '未添加：' + why;
      return render();
    }
    $('items-new').value = '';
    replaced(render, '');
  });
  for (const ev of ['pointerdown', 'focus', 'click', 'contextmenu']) $('items-file').addEventListener(ev, make);
  $('items-load').addEventListener('change', e => picked(e.target, render));
}
