// SPDX-License-Identifier: GPL-3.0-or-later
// The settings form: the eight fields, each read by the engine as the
// console reads an answer, with a refused value marked and its range said,
// and the line that says the settings where the form folds (narrow.js).
import { $ } from './dom.js';
import { FIELDS } from './engine.js';
import { GAP, parts } from './narrow.js';
import { again, remember, st, take } from './state.js';

// What the fields were last drawn for: the engine, the texts, the refused.
let drawn = [];

// Writes each field's text, marks the refused ones (a text too long to be
// any answer is said to be so), and writes the settings in force into
// their line, where a refused field also says what was typed.
export function draw() {
  if (drawn[0] === st.kv && drawn[1] === st.vals && drawn[2] === st.bad && drawn[3] === st.eff) return;
  drawn = [st.kv, st.vals, st.bad, st.eff];
  const kv = st.kv;
  for (const { name, range } of kv.fields) {
    const input = $('f-' + name), msg = $('m-' + name);
    if (input.value !== st.vals[name]) input.value = st.vals[name];
    if (st.bad.includes(name)) {
      input.setAttribute('aria-invalid', 'true');
      msg.textContent = kv.fits(st.vals[name]) ? '应为 ' + range : '过长：最多 ' + kv.cap + ' 字节';
    } else {
      input.removeAttribute('aria-invalid');
      msg.textContent = '';
    }
  }
  $('line').replaceChildren(...parts(kv.values()).flatMap((text, i) => {
    const s = document.createElement('span'), f = FIELDS[i];
    s.textContent = text;
    if (st.bad.includes(f)) {
      s.className = 'bad';
      const empty = !kv.words(st.vals[f]).length;
      s.textContent += empty ? '（空着，应为 ' + kv.fields[i].range + '）' : '（' + st.vals[f] + ' 有误）';
    }
    return i ? [GAP, s] : [s];
  }));
}

// A field's text taken: judged at once, so that each key's text that the
// engine takes is in force when a later one is refused (200 then 200x
// ranks at 200, however fast it is typed); the ranking follows in the next
// frame (next), and the first keystroke in a field starts a history entry
// that the following ones rewrite.
function typed(input, next) {
  st.vals = { ...st.vals, [input.name]: st.kv.clip(input.value) };
  take();
  again();
  next();
  remember(!st.typing);
  st.typing = true;
}

// Connects the fields. While an input method composes a text, nothing is
// taken; the text is taken when the composition ends.
export function wire(next) {
  const f = $('settings');
  const ours = e => FIELDS.includes(e.target.name);
  f.addEventListener('submit', e => e.preventDefault());
  fields(f, ours, input => typed(input, next));
}

// Hands each text typed into a field of box that ours picks to take, as it
// comes, but a text an input method is composing only once committed; a
// field left (change) ends the typing that one history entry holds.
export function fields(box, ours, take) {
  box.addEventListener('input', e => {
    if (ours(e) && !e.isComposing && !st.composing) take(e.target);
  });
  box.addEventListener('compositionstart', () => { st.composing = true; });
  box.addEventListener('compositionend', e => {
    st.composing = false;
    if (ours(e)) take(e.target);
  });
  box.addEventListener('change', () => { st.typing = false; });
}
