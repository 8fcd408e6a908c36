// The native half of the licence list: the Debian packages that hold the libraries a program
// loads (its `ldd`), and the ones holding further files it is built from (header-only and static
// libraries), with their copyright files.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync, realpathSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const HERE = dirname(fileURLToPath(import.meta.url));
/** SPDX expressions of source packages whose copyright file is not in the machine-readable form. */
const REVIEWED = JSON.parse(readFileSync(join(HERE, 'debian_reviewed.json'), 'utf8'));
const UNREVIEWED = 'LicenseRef-Debian-copyright';

/** The files `ldd` reports for a program: the libraries it loads and the dynamic loader. */
export function lddFiles(output) {
  const files = [];
  for (const line of output.split('\n')) {
    const resolved = line.match(/=>\s+(\/\S+)/);
    const loader = line.match(/^\s*(\/\S+)\s+\(0x/);
    if (resolved) files.push(resolved[1]);
    else if (loader) files.push(loader[1]);
    else if (/=>\s+not found/.test(line)) throw new Error(`a library is not found: ${line.trim()}`);
  }
  return files;
}

/** The spellings of a path under which dpkg may know it on a merged-/usr system. */
function candidates(file) {
  const real = realpathSync(file);
  const forms = new Set([file, real]);
  for (const path of [file, real]) {
    if (path.startsWith('/usr/')) forms.add(path.slice(4));
    else forms.add(`/usr${path}`);
  }
  return [...forms];
}

/** `dpkg-query -S` output as path -> package names. */
export function parseDpkgSearch(output) {
  const owners = new Map();
  for (const line of output.split('\n')) {
    const match = line.match(/^(.+?): (\/.*)$/);
    if (!match || match[1].startsWith('diversion by')) continue;
    const packages = match[1].split(', ').map((name) => name.replace(/:.*$/, ''));
    owners.set(match[2], packages);
  }
  return owners;
}

/** The package owning each file; throws naming the files no package holds. */
function owningPackages(files) {
  const forms = files.map(candidates);
  const search = spawnSync('dpkg-query', ['-S', ...new Set(forms.flat())], { encoding: 'utf8' });
  const owners = parseDpkgSearch(search.stdout ?? '');
  const packages = new Set();
  const orphans = [];
  files.forEach((file, index) => {
    const owner = forms[index].map((form) => owners.get(form)).find(Boolean);
    if (owner) owner.forEach((name) => packages.add(name));
    else orphans.push(file);
  });
  if (orphans.length > 0) {
    throw new Error(`no Debian package holds ${orphans.join(', ')}: its licence cannot be listed`);
  }
  return [...packages];
}

/** Paragraphs of a copyright file, each a map of lower-cased field names to values. */
export function copyrightParagraphs(text) {
  return text
    .split(/\n[ \t]*\n/)
    .map((block) => {
      const fields = new Map();
      let current = null;
      for (const line of block.split('\n')) {
        const field = line.match(/^([A-Za-z][A-Za-z0-9-]*):\s?(.*)$/);
        if (field) {
          current = field[1].toLowerCase();
          fields.set(current, field[2].trim());
        } else if (current && /^\s/.test(line)) {
          fields.set(current, `${fields.get(current)}\n${line.trim()}`);
        }
      }
      return fields;
    })
    .filter((fields) => fields.size > 0);
}

const SPDX_IDS = [
  '0BSD',
  'AFL-2.1',
  'Apache-1.1',
  'Apache-2.0',
  'Artistic-1.0',
  'Artistic-2.0',
  'BSD-1-Clause',
  'BSD-2-Clause',
  'BSD-3-Clause',
  'BSD-4-Clause',
  'BSL-1.0',
  'bzip2-1.0.6',
  'CC-BY-3.0',
  'CC-BY-4.0',
  'CC-BY-SA-3.0',
  'CC-BY-SA-4.0',
  'CC0-1.0',
  'curl',
  'FTL',
  'HPND',
  'ICU',
  'IJG',
  'ISC',
  'Libpng',
  'libpng-2.0',
  'MIT',
  'MIT-0',
  'MPL-1.1',
  'MPL-2.0',
  'NTP',
  'OpenSSL',
  'PSF-2.0',
  'SGI-B-2.0',
  'SSLeay',
  'Unicode-3.0',
  'Unicode-DFS-2015',
  'Unicode-DFS-2016',
  'Unlicense',
  'W3C',
  'WTFPL',
  'X11',
  'Zlib',
];
const BY_LOWER = new Map(SPDX_IDS.map((id) => [id.toLowerCase(), id]));
const DEBIAN_NAMES = new Map([
  ['expat', 'MIT'],
  ['apache-2', 'Apache-2.0'],
  ['bsd-2', 'BSD-2-Clause'],
  ['bsd-3', 'BSD-3-Clause'],
  ['bsd-4', 'BSD-4-Clause'],
  ['public-domain', 'LicenseRef-public-domain'],
  ['cc0', 'CC0-1.0'],
]);

/** One Debian licence short name as an SPDX id ("GPL-2+" -> "GPL-2.0-or-later"). */
export function spdxId(name) {
  const family = name.match(/^(A?GPL|LGPL|GFDL)-(\d)(?:\.(\d))?(\+)?$/i);
  if (family) {
    const [, kind, major, minor, later] = family;
    return `${kind.toUpperCase()}-${major}.${minor ?? '0'}-${later ? 'or-later' : 'only'}`;
  }
  const lower = name.toLowerCase();
  const known = DEBIAN_NAMES.get(lower) ?? BY_LOWER.get(lower);
  if (known) return known;
  return `LicenseRef-${name.replace(/[^A-Za-z0-9.-]+/g, '-').replace(/^-|-$/g, '')}`;
}

function spdxTerm(words) {
  const [name, ...rest] = words.trim().split(/\s+/);
  const exception = rest.join(' ').match(/^with\s+(\S+?)(?:\s+exception)?$/i);
  if (exception) return `${spdxId(name)} WITH ${exception[1].replace(/[^A-Za-z0-9.-]+/g, '-')}`;
  return spdxId(words.trim().replace(/\s+/g, '-'));
}

/** A Debian licence synopsis ("GPL-2+ or LGPL-3, and Expat") as an SPDX expression. */
export function spdxExpression(synopsis) {
  const groups = synopsis
    .split(/\s*,\s*(?=(?:and|or)\s)/i)
    .map((group) => group.replace(/^(and|or)\s+/i, (word) => `${word.trim().toUpperCase()} `));
  const parts = groups.map((group, index) => {
    const operator = index === 0 ? '' : group.split(' ')[0];
    const body = index === 0 ? group : group.slice(operator.length + 1);
    const expression = body
      .split(/\s+(and|or)\s+/i)
      .map((piece, at) => (at % 2 ? piece.toUpperCase() : spdxTerm(piece)))
      .join(' ');
    const wrapped = groups.length > 1 && /\s(AND|OR)\s/.test(expression) ? `(${expression})` : expression;
    return operator ? `${operator} ${wrapped}` : wrapped;
  });
  return parts.join(' ');
}

/** The licence of a package from its copyright file, or null when the file is not machine-readable. */
export function copyrightLicense(text) {
  const paragraphs = copyrightParagraphs(text);
  const header = paragraphs[0];
  if (!header?.has('format')) return null;
  const synopsis = (fields) => fields.get('license')?.split('\n')[0].trim() || null;
  const main = paragraphs.find((fields) => fields.get('files')?.split(/\s+/).includes('*'));
  const chosen = (main && synopsis(main)) ?? synopsis(header);
  if (chosen) return spdxExpression(chosen);
  const all = [
    ...new Set(
      paragraphs
        .filter((fields) => fields.has('files'))
        .map(synopsis)
        .filter(Boolean),
    ),
  ];
  return all.length > 0 ? all.map((one) => spdxExpression(one)).join(' AND ') : null;
}

function packageInfo(names) {
  const output = execFileSync('dpkg-query', ['-W', '-f', '${Package}\t${Version}\t${source:Package}\n', ...names], {
    encoding: 'utf8',
  });
  return output
    .trim()
    .split('\n')
    .map((line) => {
      const [name, version, source] = line.split('\t');
      return { name, version, source };
    });
}

/** Adds the Debian packages holding `files` (with the libraries `program` loads) to `list`. */
export function addDebianPackages(list, { program, files = [], docRoot = '/usr/share/doc' }) {
  const loaded = program ? lddFiles(execFileSync('ldd', [program], { encoding: 'utf8' })) : [];
  const names = owningPackages([...loaded, ...files]);
  for (const { name, version, source } of packageInfo(names)) {
    const file = join(docRoot, name, 'copyright');
    if (!existsSync(file)) throw new Error(`${name} has no copyright file at ${file}`);
    const text = readFileSync(file, 'utf8');
    const license = copyrightLicense(text) ?? REVIEWED[source] ?? UNREVIEWED;
    list.packages.push({ name, version, license, source: 'debian', text: [list.addText(text)] });
  }
}
