// SPDX-License-Identifier: GPL-3.0-or-later
// A link's query string cut down to what its values can hold, before the
// page reads anything else of it: a hostile link of megabytes costs the
// page no more than one of the longest values it takes. Each value longer
// than any it can hold is cut at that bound, where it is still too long,
// so that it is refused as the whole value is (and the page says so); a
// filter text keeps every word, each cut so. The page's address is
// written once with what is left, so that nothing later (a worker the page
// starts) pays for the rest.
import { st } from './state.js';

// The longest text that key's value can hold and be taken, plus one: a
// text cut there is still too long. Unknown keys keep as much as a
// setting.
function bound(key) {
  const kv = st.kv;
  if (key === 'own' || key === 'x') return Math.max(...kv.items.map(w => w.length)) + 1;
  if (key === 'sort') return Math.max(...kv.columns.map(c => c.key.length)) + 2;
  if (key === 'p') return 17;    // a safe integer's digits, and one more
  if (key === 'all' || key === 'same') return 2;
  return kv.cap + 1;             // a setting, a pin, a word and any other
}

// The query string with every value cut at its bound; the same string
// when nothing needed cutting. Linear in the string's length.
export function cut(search) {
  const q = new URLSearchParams(search), out = new URLSearchParams();
  let cutAny = false;
  for (const [k, v] of q) {
    let w = v;
    if (k === 'f') {
      const words = st.kv.words(v), long = words.some(x => x.length > bound(k));
      if (long) w = words.map(x => x.slice(0, bound(k))).join(' ');
    } else if (v.length > bound(k)) {
      w = v.slice(0, bound(k));
    }
    cutAny ||= w !== v;
    out.append(k, w);
  }
  return cutAny ? '?' + out.toString() : search;
}

// Cuts the page's own address, in place, before the page reads it.
export function cutAddress() {
  const search = cut(location.search);
  if (search !== location.search) history.replaceState(history.state, '', location.pathname + search);
}
