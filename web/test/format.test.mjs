// SPDX-License-Identifier: GPL-3.0-or-later
// The listing's number formatting under WebAssembly, where the C++ library
// has no floating-point to_chars and printf stands in, must give the digits
// of the native build: the same program, built both ways, over many values.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { nodeModule, root } from './harness.mjs';

function run(cmd, args) {
  const r = spawnSync(cmd, args, { maxBuffer: 1 << 26, encoding: 'latin1' });
  assert.equal(r.status, 0, `${cmd} ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
}

test('WebAssembly formats numbers as the native build does', t => {
  const dir = mkdtempSync(join(tmpdir(), 'kelvora-fmt-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const exe = join(dir, 'fmtdump');
  run(process.env.CXX || 'c++', ['-std=c++17', '-O2', '-ffp-contract=off', '-I', join(root, 'src'),
    join(root, 'web/test/fmtdump.cpp'), join(root, 'src/dialogue/format.cpp'), '-o', exe]);
  const want = run(exe, []).split('\n');
  const got = run(process.execPath, [join(dirname(nodeModule), 'fmtdump.js')]).split('\n');
  assert.ok(want.length > 9000, `only ${want.length} values`);
  assert.equal(got.length, want.length);
  for (let i = 0; i < want.length; i++) assert.equal(got[i], want[i], `value ${i + 1}`);
});
