// Build step between the link and the embedding: copies the built interface and puts the
// libraries the program links into its licence chunk.
//   node embed_native.mjs DIST_DIR OUT_DIR PROGRAM [FILE...]
// FILEs are further files the program is built from that `ldd` cannot see (header-only and
// static libraries); their Debian packages are listed too.
import { cpSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { addDebianPackages } from './debian_licenses.mjs';
import { LicenseList, NATIVE_PLACEHOLDER } from './license_module.mjs';

const [dist, out, program, ...files] = process.argv.slice(2);
if (!dist || !out || !program) {
  console.error('usage: node embed_native.mjs DIST_DIR OUT_DIR PROGRAM [FILE...]');
  process.exit(2);
}
try {
  const chunks = readdirSync(join(dist, 'assets')).filter((name) => /^licenses-.*\.js$/.test(name));
  if (chunks.length !== 1) throw new Error(`${dist}/assets holds ${chunks.length} licence chunks, not one`);
  const chunk = join(dist, 'assets', chunks[0]);
  const code = readFileSync(chunk, 'utf8');
  const at = code.indexOf(NATIVE_PLACEHOLDER);
  if (at < 0 || code.indexOf(NATIVE_PLACEHOLDER, at + 1) >= 0) {
    throw new Error(`${chunk} does not hold the placeholder of the linked libraries once`);
  }
  const list = new LicenseList();
  addDebianPackages(list, { program, files });
  rmSync(out, { recursive: true, force: true });
  cpSync(dist, out, { recursive: true });
  const literal = JSON.stringify(JSON.stringify(list));
  writeFileSync(
    join(out, 'assets', chunks[0]),
    code.slice(0, at) + literal + code.slice(at + NATIVE_PLACEHOLDER.length),
  );
} catch (error) {
  console.error(`embed_native: ${error.message}`);
  process.exit(1);
}
