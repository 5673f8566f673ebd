// SPDX-License-Identifier: GPL-3.0-or-later
// Twins: builds that differ only by items whose values are all equal (电刀
// and 飓风, 幻影 and 火炮 with the start-up items), which the engine tells
// from the values in force. A line above the ranking says how many builds
// on the page have one, and a control (合并同值装备, same=1 in the address)
// folds each set of them into one row.
import { $ } from './dom.js';
import { remember, st } from './state.js';

// Says how many of the page's rows have twins, or, folded, how many rows
// stand for more than one build; the control as the state has it.
export function draw() {
  const rows = st.view.rows.slice(0, st.all ? st.kv.page : undefined), n = rows.filter(r => r.twins > 1).length;
  const text = st.same ? (n ? `本页 ${n} 行合并了同值孪生` : '本页没有合并的孪生')
    : (n ? `本页 ${n} 个组合有同值孪生` : '本页没有同值孪生');
  if ($('twins-now').textContent !== text) $('twins-now').textContent = text;
  $('same').setAttribute('aria-pressed', String(st.same));
  $('twins').hidden = st.view.visible === 0;
}

// The control folds or unfolds: the view from its first page (or the
// whole list from its top), an entry of its own in the history.
export function wire(render) {
  $('same').addEventListener('click', () => {
    st.same = !st.same;
    st.at = 0;
    remember(true);
    render();
  });
}
