// SPDX-License-Identifier: GPL-3.0-or-later
// The listing's number formatting under WebAssembly, where the C++ library
// has no floating-point to_chars and printf stands in, must give the digits
// of the native build: the same program, built both ways, over many values.
// Natively it is compiled as the native build compiles the listing's
// formatting, with that command's compiler and flags (the build's
// compile_commands.json, beside the console program).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { native, nodeModule, root } from './harness.mjs';

function run(cmd, args, cwd) {
  const r = spawnSync(cmd, args, { maxBuffer: 1 << 26, encoding: 'latin1', cwd });
  assert.equal(r.status, 0, `${cmd} ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
}

// The native build's command for src/dialogue/format.cpp: its directory,
// compiler, and flags without its input and output.
function formatCommand() {
  const db = join(dirname(native), 'compile_commands.json');
  let all;
  try {
    all = JSON.parse(readFileSync(db, 'utf8'));
  } catch (e) {
    throw new Error(`${db}: ${e.message} (configure the native build again: CMake writes it)`);
  }
  const entry = all.find(c => resolve(c.directory, c.file) === join(root, 'src/dialogue/format.cpp'));
  assert.ok(entry, `${db} has no command for src/dialogue/format.cpp`);
  const args = entry.arguments || entry.command.match(/(?:[^\s"']+|"[^"]*"|'[^']*')+/g).map(a => a.replace(/^(["'])(.*)\1$/, '$2'));
  const flags = [];
  for (let i = 1; i < args.length; i++) {
    if (args[i] === '-o' || args[i] === '-c') i++;
    else if (resolve(entry.directory, args[i]) !== resolve(entry.directory, entry.file)) flags.push(args[i]);
  }
  return { dir: entry.directory, cxx: args[0], flags };
}

test('WebAssembly formats numbers as the native build does', t => {
  const tmp = mkdtempSync(join(tmpdir(), 'kelvora-fmt-'));
  t.after(() => rmSync(tmp, { recursive: true, force: true }));
  const exe = join(tmp, 'fmtdump');
  const { dir, cxx, flags } = formatCommand();
  assert.ok(flags.includes('-ffp-contract=off'), `the build's flags: ${flags.join(' ')}`);
  run(cxx, [...flags, join(root, 'web/test/fmtdump.cpp'), join(root, 'src/dialogue/format.cpp'), '-o', exe], dir);
  const want = run(exe, []).split('\n');
  const got = run(process.execPath, [join(dirname(nodeModule), 'fmtdump.js')]).split('\n');
  assert.ok(want.length > 9000, `only ${want.length} values`);
  assert.equal(got.length, want.length);
  for (let i = 0; i < want.length; i++) assert.equal(got[i], want[i], `value ${i + 1}`);
});
