// A Vite plugin that makes `virtual:licenses`, the licence list of the packages in the built
// bundle (all chunks), as a chunk of its own named "licenses".
import { createRequire } from 'node:module';
import { dirname } from 'node:path';
import { LicenseList, NATIVE_PLACEHOLDER, NATIVE_PLACEHOLDER_JSON, replaceLiteral } from './license_module.mjs';
import { addNpmPackages, packageRoot } from './npm_licenses.mjs';

const MODULE = 'virtual:licenses';
const RESOLVED = '\0licenses';
const NPM_PLACEHOLDER = '{"packages":[],"texts":{},"npm":"not collected"}';

// The two halves are joined at load time, so either may be empty (a build without the program).
const SOURCE = `const npm = JSON.parse(${JSON.stringify(NPM_PLACEHOLDER)});
const native = JSON.parse(${NATIVE_PLACEHOLDER});
export default { packages: npm.packages.concat(native.packages), texts: Object.assign({}, npm.texts, native.texts) };
`;

/** @returns {import('vite').Plugin} */
export function bundledLicenses() {
  let building = false;
  let helperRoot = () => null;
  return {
    name: 'quillmar-licenses',
    configResolved(config) {
      building = config.command === 'build';
      const require = createRequire(`${config.root}/package.json`);
      helperRoot = (name) => dirname(require.resolve(`${name}/package.json`));
    },
    resolveId(id) {
      return id === MODULE ? RESOLVED : null;
    },
    load(id) {
      if (id !== RESOLVED) return null;
      // Served without a bundle (tests, the dev server), the list is empty.
      return building ? SOURCE : 'export default { packages: [], texts: {} };';
    },
    outputOptions(options) {
      // Named after what it holds, not after the virtual module's id.
      const names = options.chunkFileNames ?? 'assets/[name]-[hash].js';
      return {
        ...options,
        chunkFileNames: (chunk) =>
          chunk.moduleIds.includes(RESOLVED)
            ? 'assets/licenses-[hash].js'
            : typeof names === 'function'
              ? names(chunk)
              : names,
      };
    },
    renderChunk(code, chunk, _options, meta) {
      if (!chunk.moduleIds.includes(RESOLVED)) return null;
      const bundled = new Set();
      for (const rendered of Object.values(meta.chunks)) {
        for (const id of Object.keys(rendered.modules)) bundled.add(id);
      }
      // A package's index that only re-exports another package is in no chunk, yet the bundle
      // holds what it exports.
      for (const id of this.getModuleIds()) {
        if (!bundled.has(id) && this.getModuleInfo(id)?.importedIds.some((imported) => bundled.has(imported))) {
          bundled.add(id);
        }
      }
      const roots = new Set();
      for (const id of bundled) {
        const packageDir = packageRoot(id, helperRoot);
        if (packageDir) roots.add(packageDir);
      }
      const list = new LicenseList();
      addNpmPackages(list, [...roots]);
      const filled = replaceLiteral(code, NPM_PLACEHOLDER, JSON.stringify(JSON.stringify(list)));
      if (filled === null) this.error('the licence chunk lost its npm placeholder');
      return filled;
    },
    generateBundle(_options, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type !== 'chunk' || !file.moduleIds.includes(RESOLVED)) continue;
        // The embedder looks for one spelling of the placeholder; the minifier may choose another.
        const code = replaceLiteral(file.code, NATIVE_PLACEHOLDER_JSON, NATIVE_PLACEHOLDER);
        if (code === null) this.error('the licence chunk lost the placeholder of the linked libraries');
        file.code = code;
      }
    },
  };
}
