// The licence list's tools: the npm half on a small installed tree, the Debian half's readers.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { copyrightLicense, lddFiles, parseDpkgSearch, spdxExpression } from './debian_licenses.mjs';
import { LicenseList, NATIVE_PLACEHOLDER_JSON, replaceLiteral, textId } from './license_module.mjs';
import { addNpmPackages, packageRoot } from './npm_licenses.mjs';

function installed(packages) {
  const root = mkdtempSync(join(tmpdir(), 'quillmar-licenses-'));
  const dirs = {};
  for (const [name, { files = {}, ...manifest }] of Object.entries(packages)) {
    const dir = join(root, 'node_modules', name);
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, 'package.json'), JSON.stringify({ name, version: '1.2.3', ...manifest }));
    for (const [file, text] of Object.entries(files)) writeFileSync(join(dir, file), text);
    dirs[name] = dir;
  }
  return { root, dirs };
}

test('a bundled package gets the licence files it ships, and the standard texts with their holder when it ships none', (t) => {
  const repository = 'git+https://example.org/dice/kit.git';
  const { root, dirs } = installed({
    'own-files': { license: 'MIT', files: { LICENSE: 'MIT, mine', 'NOTICE.md': 'notice', 'README.md': 'no' } },
    'with-author': { license: 'ISC', author: 'Ada Lovelace <ada@example.org>' },
    '@kit/core': {
      license: 'MIT',
      repository: { url: repository },
      files: { 'LICENSE.txt': 'MIT\n\nCopyright (c) 2024 Kit Makers\n' },
    },
    '@kit/extra': { license: 'MIT OR Apache-2.0', repository },
  });
  t.after(() => rmSync(root, { recursive: true, force: true }));
  const list = new LicenseList();
  addNpmPackages(list, Object.values(dirs));
  const { packages, texts } = list.toJSON();
  const byName = Object.fromEntries(packages.map((entry) => [entry.name, entry]));

  assert.deepEqual(
    packages.map((entry) => entry.name),
    ['@kit/core', '@kit/extra', 'own-files', 'with-author'],
  );
  assert.deepEqual(byName['own-files'], {
    name: 'own-files',
    version: '1.2.3',
    license: 'MIT',
    source: 'npm',
    text: [textId('MIT, mine'), textId('notice')],
  });
  assert.equal(texts[textId('notice')], 'notice');
  assert.deepEqual(
    { ...byName['with-author'], text: undefined },
    {
      name: 'with-author',
      version: '1.2.3',
      license: 'ISC',
      source: 'npm',
      text: undefined,
      textSource: 'standard',
      standardIds: ['ISC'],
      holderFrom: 'package',
    },
  );
  assert.match(texts[byName['with-author'].text[0]], /^ISC License\n\nCopyright \(c\) Ada Lovelace\n/);
  const extra = byName['@kit/extra'];
  assert.deepEqual([extra.standardIds, extra.holderFrom], [['MIT', 'Apache-2.0'], 'repository']);
  assert.deepEqual(
    extra.text.map((id) => texts[id].split('\n').find((line) => line.includes('Kit Makers'))),
    ['Copyright (c) 2024 Kit Makers', 'Copyright 2024 Kit Makers'],
  );
  for (const id of Object.keys(texts)) assert.match(id, /^[0-9a-f]{16}$/);
});

test('a package with no licence file and no holder to name stops the build, naming it', (t) => {
  const { root, dirs } = installed({ orphan: { license: 'MIT' }, odd: { license: 'WTFPL', author: 'X' } });
  t.after(() => rmSync(root, { recursive: true, force: true }));
  assert.throws(() => addNpmPackages(new LicenseList(), [dirs.orphan]), /orphan ships no licence file/);
  assert.throws(() => addNpmPackages(new LicenseList(), [dirs.odd]), /no standard text for WTFPL/);
});

test("modules are counted for the package they come from, the project's own for none", () => {
  const helper = (name) => `/web/node_modules/${name}`;
  const cases = [
    ['/web/node_modules/vue/dist/vue.runtime.esm-bundler.js', '/web/node_modules/vue'],
    ['/web/node_modules/@vue/shared/dist/shared.esm-bundler.js', '/web/node_modules/@vue/shared'],
    ['/web/node_modules/a/node_modules/b/index.js?commonjs-proxy', '/web/node_modules/a/node_modules/b'],
    ['\0vite/preload-helper.js', '/web/node_modules/vite'],
    ['\0plugin-vue:export-helper', '/web/node_modules/@vitejs/plugin-vue'],
    ['/web/src/App.vue?vue&type=script&setup=true&lang.ts', null],
    ['\0licenses', null],
  ];
  for (const [id, root] of cases) assert.equal(packageRoot(id, helper), root, id);
});

test('the placeholder of the linked libraries is found in whichever quotes the minifier chose', () => {
  for (const quote of ['"', "'", '`']) {
    const literal =
      quote === '"' ? JSON.stringify(NATIVE_PLACEHOLDER_JSON) : `${quote}${NATIVE_PLACEHOLDER_JSON}${quote}`;
    assert.equal(replaceLiteral(`a=JSON.parse(${literal});`, NATIVE_PLACEHOLDER_JSON, 'X'), 'a=JSON.parse(X);');
  }
  assert.equal(replaceLiteral('a=1;', NATIVE_PLACEHOLDER_JSON, 'X'), null);
});

test('Debian licence names become SPDX expressions', () => {
  const cases = [
    ['Expat', 'MIT'],
    ['GPL-2+', 'GPL-2.0-or-later'],
    ['LGPL-2.1', 'LGPL-2.1-only'],
    ['LGPL-3 or GPL-2', 'LGPL-3.0-only OR GPL-2.0-only'],
    ['BSD-3-clause and zlib', 'BSD-3-Clause AND Zlib'],
    ['GPL-3+ with GCC-exception-3.1 exception', 'GPL-3.0-or-later WITH GCC-exception-3.1'],
    ['GPL-2+ or AFL-2.1, and Expat', '(GPL-2.0-or-later OR AFL-2.1) AND MIT'],
    ['Tcl BSDish', 'LicenseRef-Tcl-BSDish'],
  ];
  for (const [debian, spdx] of cases) assert.equal(spdxExpression(debian), spdx, debian);
});

test('a copyright file gives the licence of all its files, or of the package, or none when not machine-readable', () => {
  const format = 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: x\n';
  const cases = [
    [
      'the files paragraph for *',
      `${format}\nFiles: *\nCopyright: 2020 A\nLicense: BSD-2-clause\n\nFiles: debian/*\nLicense: GPL-2+\n\nLicense: BSD-2-clause\n Text.\n`,
      'BSD-2-Clause',
    ],
    ['the header', `${format}License: Apache-2.0\n\nFiles: src/*\nLicense: MIT\n`, 'Apache-2.0'],
    ['every files paragraph', `${format}\nFiles: src/*\nLicense: MIT\n\nFiles: lib/*\nLicense: ISC\n`, 'MIT AND ISC'],
    ['free text', 'This package was debianized by someone.\n\nCopyright: MIT-ish\n', null],
  ];
  for (const [name, text, license] of cases) assert.equal(copyrightLicense(text), license, name);
});

test('ldd and dpkg output are read into files and owning packages', () => {
  const ldd = `\tlinux-vdso.so.1 (0x00007ffd)\n\tlibQt6Core.so.6 => /lib/x86_64-linux-gnu/libQt6Core.so.6 (0x00007f)\n\t/lib64/ld-linux-x86-64.so.2 (0x00007f)\n`;
  assert.deepEqual(lddFiles(ldd), ['/lib/x86_64-linux-gnu/libQt6Core.so.6', '/lib64/ld-linux-x86-64.so.2']);
  assert.throws(() => lddFiles('\tlibgone.so.1 => not found\n'), /libgone\.so\.1 => not found/);
  const owners = parseDpkgSearch(
    'libqt6core6:amd64: /usr/lib/x86_64-linux-gnu/libQt6Core.so.6\ndiversion by x from: /a\nlibc6:amd64, libc6-dev:amd64: /usr/lib/b\n',
  );
  assert.deepEqual(
    [...owners],
    [
      ['/usr/lib/x86_64-linux-gnu/libQt6Core.so.6', ['libqt6core6']],
      ['/usr/lib/b', ['libc6', 'libc6-dev']],
    ],
  );
});
