// SPDX-License-Identifier: GPL-3.0-or-later
// The settings form: the eight fields, each read by the engine as the
// console reads an answer, with a refused value marked and its range said.
'use strict';

const form = (function () {

// Gives the engine the typed settings; those it takes are in force (st.eff),
// and a refused one keeps the value in force before it. Returns the names
// of the refused.
function take() {
  const kv = st.kv;
  kv.settings(st.eff);
  const bad = kv.settings(st.vals);
  for (const { name } of kv.fields) if (!bad.includes(name)) st.eff[name] = st.vals[name];
  return bad;
}

// Gives the engine the typed settings and marks the refused ones. A text
// too long to be any answer is said to be so.
function apply() {
  const kv = st.kv, bad = take();
  for (const { name, range } of kv.fields) {
    const input = $('f-' + name), msg = $('m-' + name);
    if (input.value !== st.vals[name]) input.value = st.vals[name];
    if (bad.includes(name)) {
      input.setAttribute('aria-invalid', 'true');
      msg.textContent = kv.fits(st.vals[name]) ? '应为 ' + range : '过长：最多 ' + kv.cap + ' 字节';
    } else {
      input.removeAttribute('aria-invalid');
      msg.textContent = '';
    }
  }
  st.armor = Number(kv.values().armor);
  narrow.say(bad);
}

// A field's text taken: judged at once, so that each key's text that the
// engine takes is in force when a later one is refused (200 then 200x
// ranks at 200, however fast it is typed); the ranking follows in the next
// frame, and the first keystroke in a field starts a history entry that
// the following ones rewrite.
function typed(input) {
  st.vals[input.name] = st.kv.clip(input.value);
  take();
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
