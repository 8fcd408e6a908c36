// The licence list of the build, a module of its own that is fetched only when asked for.

export type HolderFrom = 'package' | 'repository' | 'reviewed';

export interface LicensedPackage {
  name: string;
  version: string;
  /** An SPDX expression such as "MIT OR Apache-2.0". */
  license: string;
  /** The registry the package comes from: "npm", "debian". */
  source: string;
  /** Ids into `texts`, joined in order to make the package's licence text. */
  text: string[];
  textSource?: string;
  standardIds?: string[];
  holderFrom?: string;
}

export interface LicenseList {
  packages: LicensedPackage[];
  texts: Record<string, string>;
}

const HOLDERS: Readonly<Record<HolderFrom, string>> = {
  package: "the package's own information",
  repository: 'another package of the same project',
  reviewed: "the project's own license file",
};

export async function loadLicenseList(): Promise<LicenseList> {
  return readLicenseList((await import('virtual:licenses')).default);
}

function isStrings(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((item) => typeof item === 'string');
}

/** The list as the module exports it; other members are left out, a malformed list is refused. */
export function readLicenseList(value: unknown): LicenseList {
  const record = value as { packages?: unknown; texts?: unknown } | null;
  if (typeof record !== 'object' || record === null || !Array.isArray(record.packages)) {
    throw new Error('the licence list has no packages');
  }
  const texts = record.texts;
  if (typeof texts !== 'object' || texts === null || Array.isArray(texts)) {
    throw new Error('the licence list has no texts');
  }
  const packages = record.packages.map((item: unknown): LicensedPackage => {
    const entry = item as Partial<Record<keyof LicensedPackage, unknown>> | null;
    const { name, version, license, source, text } = entry ?? {};
    if (
      typeof name !== 'string' ||
      typeof version !== 'string' ||
      typeof license !== 'string' ||
      typeof source !== 'string' ||
      !isStrings(text)
    ) {
      throw new Error(`malformed licence entry ${JSON.stringify(item)}`);
    }
    const read: LicensedPackage = { name, version, license, source, text };
    if (typeof entry?.textSource === 'string') read.textSource = entry.textSource;
    if (isStrings(entry?.standardIds)) read.standardIds = entry.standardIds;
    if (typeof entry?.holderFrom === 'string') read.holderFrom = entry.holderFrom;
    return read;
  });
  return { packages, texts: texts as Record<string, string> };
}

function owns(record: object, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(record, key);
}

export function packageKey(entry: LicensedPackage): string {
  return `${entry.source}:${entry.name}@${entry.version}`;
}

/** The texts of the package's ids in order, an unknown id giving an empty text. */
export function licenseText(entry: LicensedPackage, texts: Readonly<Record<string, string>>): string {
  return entry.text.map((id) => (owns(texts, id) && typeof texts[id] === 'string' ? texts[id] : '')).join('\n');
}

function listed(ids: readonly string[]): string {
  if (ids.length === 1) return `this is the standard ${ids[0]} text`;
  return `these are the standard ${ids.slice(0, -1).join(', ')} and ${ids[ids.length - 1]} texts`;
}

/** The note above a standard text that stands in for a missing licence file, or null. */
export function standardTextNote(entry: LicensedPackage): string | null {
  const ids = entry.standardIds ?? [];
  const from = entry.holderFrom;
  if (entry.textSource !== 'standard' || ids.length === 0 || from === undefined || !owns(HOLDERS, from)) return null;
  const holder = HOLDERS[from as HolderFrom];
  return `Licensed under ${entry.license}. The package ships no license file; ${listed(ids)}, with the copyright holder from ${holder}.`;
}
