// SPDX-License-Identifier: GPL-3.0-or-later
// Finishes the page that emcc wrote (kelvora.html, in place): its
// WebAssembly, which emcc put in as base64, goes in gzipped instead (as
// kelvoraWasm, which web/wasm.js decompresses and compiles), and the page
// gets its content-security policy, which lets run only its own inline
// scripts, by their hashes, with its WebAssembly, its worker (a blob: URL),
// its styles and data: images, and lets it reach nothing but its own blob:
// and data: URLs (the CSV it offers is one). Nothing else: no network.
// emcc's factory learns to take the page's compiled module (below).
// usage: node pack.js PAGE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const zlib = require('zlib');

const [file] = process.argv.slice(2);
let page = fs.readFileSync(file, 'utf8');

function fail(what) {
  console.error(`pack: ${file}: ${what}`);
  process.exit(1);
}

// Replace the one match of pattern in page by to(match), or stop the build.
function once(pattern, to) {
  const all = [...page.matchAll(new RegExp(pattern.source, 'g'))];
  if (all.length !== 1) fail(`should hold ${pattern} once, not ${all.length} times`);
  const m = all[0];
  page = page.slice(0, m.index) + to(m) + page.slice(m.index + m[0].length);
}

// ===== the WebAssembly, gzipped =====

// (emcc 3.1.6 writes it as wasmBinaryFile="data:...", 3.1.69 inside
// findWasmBinary(): the one data: URL with a payload, either way.)
let wasm;
once(/"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/, m => {
  wasm = Buffer.from(m[1], 'base64');
  return '"data:application/octet-stream;base64,"';
});
if (wasm.subarray(0, 4).toString('latin1') !== '\0asm') fail('holds no WebAssembly where emcc puts it');
const gz = zlib.gzipSync(wasm, { level: 9 });
once(/<script>\n(?=\nvar createKelvora = )/, m => m[0] + `var kelvoraWasm = "${gz.toString('base64')}";\n`);

// emcc's factory, createKelvora, instantiates the module that the page
// compiled (kelvoraModule, set by web/wasm.js) when it is given neither
// the module's bytes (wasmBinary) nor a way to instantiate it: the page's
// engines, the tests' and a worker's that was posted the module.
once(/if\(Module\["instantiateWasm"\]\)\{/, m => 'if(!Module["instantiateWasm"]&&!wasmBinary&&typeof kelvoraModule!="undefined")' +
  'Module["instantiateWasm"]=(imports,done)=>{WebAssembly.instantiate(kelvoraModule,imports)' +
  '.then(i=>done(i,kelvoraModule),readyPromiseReject);return{}};' + m[0]);

// ===== the policy =====

if (/<script\s[^>]*>/i.test(page)) fail('holds a script element with attributes, which the policy does not allow');
const hashes = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)]
  .map(m => `'sha256-${crypto.createHash('sha256').update(m[1], 'utf8').digest('base64')}'`);
const policy = ["default-src 'none'", `script-src ${hashes.join(' ')} 'wasm-unsafe-eval'`, 'worker-src blob:',
  "style-src 'unsafe-inline'", 'img-src data:', 'connect-src blob: data:', "base-uri 'none'", "form-action 'none'"].join('; ');
once(/<meta charset="utf-8">\n/, m => m[0] + `<meta http-equiv="Content-Security-Policy" content="${policy}">\n`);

fs.writeFileSync(file, page);
console.log(`pack: ${file}: ${Buffer.byteLength(page)} bytes, its WebAssembly ${wasm.length} bytes, gzipped ${gz.length}`);
