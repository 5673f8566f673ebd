// SPDX-License-Identifier: GPL-3.0-or-later
// The settings form: the eight fields, each read by the engine as the
// console reads an answer, with a refused value marked and its range said.
'use strict';

const form = (function () {

// Gives the engine the typed settings and marks the refused ones; the
// engine keeps the earlier value of a refused field.
function apply() {
  const kv = st.kv;
  kv.settings(st.eff);
  const bad = kv.settings(st.vals);
  for (const { name, range } of kv.fields) {
    const input = $('f-' + name), msg = $('m-' + name);
    if (input.value !== st.vals[name]) input.value = st.vals[name];
    if (bad.includes(name)) {
      input.setAttribute('aria-invalid', 'true');
      msg.textContent = '应为 ' + range;
    } else {
      input.removeAttribute('aria-invalid');
      msg.textContent = '';
      st.eff[name] = st.vals[name];
    }
  }
  st.armor = Number(kv.values().armor);
  narrow.say(bad);
}

// Connects the fields: a typed value re-ranks at once, and the first
// keystroke in a field starts a history entry that the following ones
// rewrite.
function wire() {
  const f = $('settings');
  f.addEventListener('submit', e => e.preventDefault());
  f.addEventListener('input', e => {
    if (!engine.FIELDS.includes(e.target.name)) return;
    st.vals[e.target.name] = e.target.value;
    page.change(!st.typing);
    st.typing = true;
  });
  f.addEventListener('change', () => { st.typing = false; });
}

return { apply, wire };
})();
