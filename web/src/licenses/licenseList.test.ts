import { describe, expect, it } from 'vitest';
import { licenseText, packageKey, readLicenseList, standardTextNote, type LicensedPackage } from './licenseList';

function entry(overrides: Partial<LicensedPackage> = {}): LicensedPackage {
  return { name: 'tinyhash', version: '2.0.1', license: 'MIT', source: 'npm', text: ['a'], ...overrides };
}

describe('the licence list', () => {
  it('keys a package by source, name and version, and joins its texts in order, an unknown id giving nothing', () => {
    const texts = { a: 'first', b: 'second' };
    expect(packageKey(entry({ name: '@scope/pkg', source: 'debian' }))).toBe('debian:@scope/pkg@2.0.1');
    expect(licenseText(entry({ text: ['b', 'a'] }), texts)).toBe('second\nfirst');
    expect(licenseText(entry({ text: ['a', 'missing', 'b'] }), texts)).toBe('first\n\nsecond');
    expect(licenseText(entry({ text: ['toString'] }), texts)).toBe('');
  });

  it.each([
    [['MIT'], 'package', "this is the standard MIT text, with the copyright holder from the package's own information"],
    [
      ['MIT', 'Apache-2.0'],
      'repository',
      'these are the standard MIT and Apache-2.0 texts, with the copyright holder from another package of the same project',
    ],
    [
      ['MIT', 'ISC', 'Apache-2.0'],
      'reviewed',
      "these are the standard MIT, ISC and Apache-2.0 texts, with the copyright holder from the project's own license file",
    ],
  ])('notes standard texts %j with the holder from %s', (ids, holderFrom, tail) => {
    const license = ids.join(' OR ');
    expect(standardTextNote(entry({ license, textSource: 'standard', standardIds: ids, holderFrom }))).toBe(
      `Licensed under ${license}. The package ships no license file; ${tail}.`,
    );
  });

  it.each([
    ['a package with its own licence file', {}],
    ['no standard ids', { textSource: 'standard', standardIds: [], holderFrom: 'package' }],
    ['no holder', { textSource: 'standard', standardIds: ['MIT'] }],
    ['a holder of another kind', { textSource: 'standard', standardIds: ['MIT'], holderFrom: 'guessed' }],
  ])('has no note for %s', (_case, overrides) => {
    expect(standardTextNote(entry(overrides))).toBeNull();
  });

  it('reads the module, leaving out members it does not know and refusing a malformed entry', () => {
    const read = readLicenseList({
      packages: [{ ...entry({ textSource: 'standard', standardIds: ['MIT'], holderFrom: 'package' }), homepage: 'x' }],
      texts: { a: 'A' },
      generated: 'today',
    });
    expect(read).toEqual({
      packages: [entry({ textSource: 'standard', standardIds: ['MIT'], holderFrom: 'package' })],
      texts: { a: 'A' },
    });
    expect(() => readLicenseList({ packages: [{ name: 'x' }], texts: {} })).toThrow(/malformed/);
    expect(() => readLicenseList({ texts: {} })).toThrow(/no packages/);
    expect(() => readLicenseList(null)).toThrow(/no packages/);
  });
});
