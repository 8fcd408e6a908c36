// The embedded licence list names every npm package in the bundle and every Debian package that
// holds a library the built program loads, each with a text. Run by CTest on the build:
// QUILLMAR_PROGRAM (the program), QUILLMAR_EMBEDDED_WEB (the interface as embedded),
// QUILLMAR_WEB_DIR (the interface's sources, built again here to see what the bundle holds).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, realpathSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { lddFiles, parseDpkgSearch } from './debian_licenses.mjs';
import { packageRoot } from './npm_licenses.mjs';

const { QUILLMAR_PROGRAM: program, QUILLMAR_EMBEDDED_WEB: embedded, QUILLMAR_WEB_DIR: web } = process.env;

async function embeddedList() {
  const assets = join(embedded, 'assets');
  const [chunk] = readdirSync(assets).filter((name) => /^licenses-.*\.js$/.test(name));
  assert.ok(chunk, `no licence chunk in ${assets}`);
  return (await import(pathToFileURL(join(assets, chunk)).href)).default;
}

function entryOf(list, source, name, version) {
  return list.packages.find(
    (entry) => entry.source === source && entry.name === name && (version === undefined || entry.version === version),
  );
}

function assertHasText(list, entry, what) {
  assert.ok(entry, `${what} has no entry in the licence list`);
  const text = entry.text.map((id) => list.texts[id] ?? '').join('\n');
  assert.ok(text.trim().length > 0, `${what} has no licence text`);
}

test('every Debian package holding a library the program loads has an entry with its text', async () => {
  const list = await embeddedList();
  const files = lddFiles(execFileSync('ldd', [program], { encoding: 'utf8' }));
  const forms = files.flatMap((file) => {
    const real = realpathSync(file);
    return [file, real, real.replace(/^\/usr\//, '/'), `/usr${real}`];
  });
  const search = parseDpkgSearch(
    execFileSync('sh', ['-c', 'dpkg-query -S "$@" 2>/dev/null; true', 'dpkg', ...new Set(forms)], { encoding: 'utf8' }),
  );
  for (const file of files) {
    const real = realpathSync(file);
    const owners = [file, real, real.replace(/^\/usr\//, '/'), `/usr${real}`]
      .map((form) => search.get(form))
      .find(Boolean);
    assert.ok(owners, `no Debian package holds ${file}`);
    for (const name of owners) assertHasText(list, entryOf(list, 'debian', name), `${name} (for ${file})`);
  }
  for (const name of [
    'libqt6core6',
    'libqt6webenginecore6',
    'libicu72',
    'libcurl4',
    'libsecret-1-0',
    'libbrotli1',
    'nlohmann-json3-dev',
  ]) {
    assertHasText(list, entryOf(list, 'debian', name), name);
  }
});

test('every npm package with a module in the bundle has an entry with its text', async () => {
  const list = await embeddedList();
  const require = createRequire(join(web, 'package.json'));
  const { build } = await import(pathToFileURL(require.resolve('vite')).href);
  const output = await build({ root: web, logLevel: 'silent', build: { write: false } });
  const chunks = (Array.isArray(output) ? output : [output])
    .flatMap((result) => result.output)
    .filter((file) => file.type === 'chunk');
  const helper = (name) => join(web, 'node_modules', name);
  const bundled = new Set();
  for (const chunk of chunks) {
    for (const id of chunk.moduleIds) {
      const root = packageRoot(id, helper);
      if (root) bundled.add(root);
    }
  }
  assert.ok(bundled.size > 0, 'the bundle holds no npm package');
  for (const root of bundled) {
    const { name, version } = require(join(root, 'package.json'));
    assertHasText(list, entryOf(list, 'npm', name, version), `${name}@${version}`);
  }
  assertHasText(list, entryOf(list, 'npm', 'vue'), 'vue');
});
