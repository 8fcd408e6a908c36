// The npm half of the licence list: every package with code in the built bundle, with the licence
// files it ships, or a standard text when it ships none.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const HERE = dirname(fileURLToPath(import.meta.url));
const STANDARD_DIR = join(HERE, 'standard');
/** Copyright holders read from a project's own licence file, for packages that ship none. */
const REVIEWED_HOLDERS = JSON.parse(readFileSync(join(HERE, 'reviewed_holders.json'), 'utf8'));

const LICENSE_FILE = /^(licen[cs]e|copying|notice)/i;

/** The bundler's helper modules, which have no file of their own, by the package they come from. */
const HELPER_MODULES = [
  [/^\0vite\//, 'vite'],
  [/^\0plugin-vue:/, '@vitejs/plugin-vue'],
  [/^\0rolldown\//, 'rolldown'],
];

/** The directory of the package a bundled module comes from, or null for the project's own code. */
export function packageRoot(moduleId, resolveHelper) {
  for (const [pattern, name] of HELPER_MODULES) {
    if (pattern.test(moduleId)) return resolveHelper(name);
  }
  const path = moduleId.split('?')[0];
  const marker = `${sep}node_modules${sep}`;
  const at = path.lastIndexOf(marker);
  if (at < 0) return null;
  const rest = path.slice(at + marker.length).split(sep);
  const depth = rest[0]?.startsWith('@') ? 2 : 1;
  if (rest.length <= depth) return null;
  return path.slice(0, at + marker.length) + rest.slice(0, depth).join(sep);
}

/** The licence files a package ships, in name order. */
export function licenseFiles(root) {
  return readdirSync(root, { withFileTypes: true })
    .filter((entry) => entry.isFile() && LICENSE_FILE.test(entry.name))
    .map((entry) => entry.name)
    .sort();
}

/** The SPDX ids an expression names ("MIT OR Apache-2.0" -> MIT, Apache-2.0), in order. */
export function spdxIds(expression) {
  return expression
    .replace(/[()]/g, ' ')
    .split(/\s+/)
    .filter((word) => word && !/^(AND|OR|WITH)$/.test(word))
    .map((word) => word.replace(/\+$/, ''));
}

function licenseOf(manifest) {
  const { license, licenses } = manifest;
  if (typeof license === 'string') return license;
  if (license && typeof license.type === 'string') return license.type;
  if (Array.isArray(licenses)) return licenses.map((entry) => entry.type ?? entry).join(' OR ');
  return null;
}

function personName(person) {
  if (typeof person === 'string') return person.replace(/\s*[<(].*$/, '').trim() || null;
  return typeof person?.name === 'string' && person.name.trim() ? person.name.trim() : null;
}

function repositoryOf(manifest) {
  const repository = manifest.repository;
  const url = typeof repository === 'string' ? repository : repository?.url;
  return typeof url === 'string' ? url.replace(/^git\+/, '').replace(/\.git$/, '') : null;
}

/** The first copyright line of a licence text, without the word and the sign. */
export function holderLine(text) {
  const line = text.split('\n').find((candidate) => /^\s*copyright\s/i.test(candidate));
  return line?.replace(/^\s*copyright\s*(\(c\)|©)?\s*/i, '').trim() || null;
}

/** The standard text of SPDX licence `id` with its copyright holder filled in. */
export function standardText(id, holder) {
  const file = join(STANDARD_DIR, `${id}.txt`);
  if (!existsSync(file)) {
    throw new Error(`no standard text for ${id}: add it as ${file} from the SPDX licence list`);
  }
  return readFileSync(file, 'utf8').replaceAll('<copyright holders>', holder);
}

/**
 * The entries of the packages at `roots` (package directories) in `list`. `siblings` are other
 * package directories to take a copyright holder from when a package of the same project ships no
 * licence file.
 */
export function addNpmPackages(list, roots, siblings = []) {
  const manifests = new Map([...new Set([...roots, ...siblings])].map((root) => [root, readManifest(root)]));
  for (const root of [...new Set(roots)]) {
    const manifest = manifests.get(root);
    const name = manifest.name;
    const license = licenseOf(manifest);
    if (!license) throw new Error(`${name} (${root}) states no licence`);
    const entry = { name, version: manifest.version, license, source: 'npm', text: [] };
    const files = licenseFiles(root);
    if (files.length > 0) {
      entry.text = files.map((file) => list.addText(readFileSync(join(root, file), 'utf8')));
    } else {
      const { holder, from } = holderOf(root, manifest, manifests);
      const ids = spdxIds(license);
      entry.text = ids.map((id) => list.addText(standardText(id, holder)));
      entry.textSource = 'standard';
      entry.standardIds = ids;
      entry.holderFrom = from;
    }
    list.packages.push(entry);
  }
}

function holderOf(root, manifest, manifests) {
  const reviewed = REVIEWED_HOLDERS[manifest.name];
  if (reviewed) return { holder: reviewed, from: 'reviewed' };
  const own = personName(manifest.author);
  if (own) return { holder: own, from: 'package' };
  const repository = repositoryOf(manifest);
  for (const [other, sibling] of manifests) {
    if (other === root || !repository || repositoryOf(sibling) !== repository) continue;
    for (const file of licenseFiles(other)) {
      const holder = holderLine(readFileSync(join(other, file), 'utf8'));
      if (holder) return { holder, from: 'repository' };
    }
  }
  throw new Error(
    `${manifest.name} ships no licence file and names no copyright holder: ` +
      `add the holder from the project's licence file to ${join(HERE, 'reviewed_holders.json')}`,
  );
}

function readManifest(root) {
  return JSON.parse(readFileSync(join(root, 'package.json'), 'utf8'));
}
