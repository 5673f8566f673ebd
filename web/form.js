// SPDX-License-Identifier: GPL-3.0-or-later
// The settings form: the eight fields, each read by the engine as the
// console reads an answer, with a refused value marked and its range said.
'use strict';

const form = (function () {

// Gives the engine the typed settings and marks the refused ones; the
// engine keeps the earlier value of a refused field. A text too long to be
// any answer is said to be so.
function apply() {
  const kv = st.kv;
  kv.settings(st.eff);
  const bad = kv.settings(st.vals);
  for (const { name, range } of kv.fields) {
    const input = $('f-' + name), msg = $('m-' + name);
    if (input.value !== st.vals[name]) input.value = st.vals[name];
    if (bad.includes(name)) {
      input.setAttribute('aria-invalid', 'true');
      msg.textContent = kv.fits(st.vals[name]) ? '应为 ' + range : '过长：最多 ' + kv.cap + ' 字节';
    } else {
      input.removeAttribute('aria-invalid');
      msg.textContent = '';
      st.eff[name] = st.vals[name];
    }
  }
  st.armor = Number(kv.values().armor);
  narrow.say(bad);
}

// A field's text taken: the ranking follows in the next frame, and the
// first keystroke in a field starts a history entry that the following
// ones rewrite.
function typed(input) {
  st.vals[input.name] = st.kv.clip(input.value);
  page.typed(!st.typing);
  st.typing = true;
}

// Connects the fields. While an input method composes a text, nothing is
// taken; the text is taken when the composition ends.
function wire() {
  const f = $('settings');
  const ours = e => engine.FIELDS.includes(e.target.name);
  f.addEventListener('submit', e => e.preventDefault());
  f.addEventListener('input', e => {
    if (ours(e) && !e.isComposing && !st.composing) typed(e.target);
  });
  f.addEventListener('compositionstart', () => { st.composing = true; });
  f.addEventListener('compositionend', e => {
    st.composing = false;
    if (ours(e)) typed(e.target);
  });
  f.addEventListener('change', () => { st.typing = false; });
}

return { apply, wire };
})();
