import { describe, expect, it } from 'vitest';
import { readDiagnostics, type ScreenRect, type ShortcutStatus } from '../ipc/commands';
import { diagnosticsRows, rectangleText, reportText, shortcutLine } from './diagnosticsRows';

// As get_diagnostics answers after the popover was placed on a 2.0-scale screen.
const PLACED = {
  platform: 'linux',
  appVersion: '1.0.1',
  tray: { x: 1500, y: 0, width: 44, height: 48 },
  monitor: { x: 0, y: 0, width: 3024, height: 1964 },
  workArea: { x: 0, y: 74, width: 3024, height: 1890 },
  scale: 2,
  requested: [420, 500],
  placement: { x: 1108, y: 90, width: 828, height: 960 },
  monitors: [{ name: null }, { name: 'Left' }],
  shortcut: { kind: 'registered', accelerator: 'Alt+Shift+D' },
  lastLink: { reason: 'unknown_action', length: 37 },
};

// Before the first placement.
const NEVER_PLACED = {
  ...PLACED,
  tray: null,
  monitor: null,
  workArea: null,
  scale: null,
  requested: [414, 480],
  placement: null,
  monitors: [{ name: 'fake-0' }],
  lastLink: null,
};

function rowsOf(reply: Record<string, unknown>): [string, string][] {
  return diagnosticsRows(readDiagnostics(reply)).map(({ term, value }) => [term, value]);
}

describe('rectangleText', () => {
  it.each<[string, ScreenRect | null, string]>([
    ['whole numbers', { x: 1108, y: 90, width: 828, height: 960 }, '1108, 90 · 828 × 960'],
    [
      'fractions and a monitor left of the primary',
      { x: -422.4, y: 33, width: 414.4, height: 600 },
      '-422.4, 33 · 414.4 × 600',
    ],
    ['none', null, 'Not known yet'],
  ])('%s', (_, rect, text) => {
    expect(rectangleText(rect)).toBe(text);
  });
});

describe('diagnosticsRows', () => {
  it('reads every term of a placed report, in order', () => {
    expect(rowsOf(PLACED)).toEqual([
      ['System', 'linux · Quillmar 1.0.1'],
      ['Tray icon', '1500, 0 · 44 × 48'],
      ['Monitor', '0, 0 · 3024 × 1964'],
      ['Work area', '0, 74 · 3024 × 1890'],
      ['Scale', '2'],
      ['Requested', '420 × 500'],
      ['Placement', '1108, 90 · 828 × 960'],
      ['Monitors', '2'],
      ['Last link not understood', 'unknown_action · 37 bytes'],
    ]);
  });

  it('says "Not known yet" for what was never placed and "None" without a refused link', () => {
    expect(rowsOf(NEVER_PLACED)).toEqual([
      ['System', 'linux · Quillmar 1.0.1'],
      ['Tray icon', 'Not known yet'],
      ['Monitor', 'Not known yet'],
      ['Work area', 'Not known yet'],
      ['Scale', 'Not known yet'],
      ['Requested', '414 × 480'],
      ['Placement', 'Not known yet'],
      ['Monitors', '1'],
      ['Last link not understood', 'None'],
    ]);
  });

  it('shows a refused link with its reason and length', () => {
    const rows = rowsOf({ ...PLACED, lastLink: { reason: 'too_long', length: 130 } });
    expect(rows[rows.length - 1]).toEqual(['Last link not understood', 'too_long · 130 bytes']);
  });

  it('reads a member of another shape as not known, and keeps the rest', () => {
    const rows = rowsOf({
      ...PLACED,
      tray: { x: null, y: 0, width: 44, height: 48 },
      scale: 'two',
      requested: [420],
      monitors: 'two',
      lastLink: { reason: 'too_long' },
    });
    expect(rows).toEqual([
      ['System', 'linux · Quillmar 1.0.1'],
      ['Tray icon', 'Not known yet'],
      ['Monitor', '0, 0 · 3024 × 1964'],
      ['Work area', '0, 74 · 3024 × 1890'],
      ['Scale', 'Not known yet'],
      ['Requested', 'Not known yet'],
      ['Placement', '1108, 90 · 828 × 960'],
      ['Monitors', '0'],
      ['Last link not understood', 'None'],
    ]);
  });
});

describe('shortcutLine', () => {
  it.each<[string, ShortcutStatus | null, string | null]>([
    ['registered', { kind: 'registered', accelerator: 'Alt+Shift+D' }, 'Shortcut Alt+Shift+D is active'],
    ['conflict', { kind: 'conflict', accelerator: 'Control+Alt+K' }, 'Shortcut Control+Alt+K is in use by another app'],
    ['reserved', { kind: 'reserved', accelerator: 'Super+C' }, 'Shortcut Super+C is used by the system'],
    ['invalid', { kind: 'invalid', accelerator: 'Shift+D' }, 'Shortcut Shift+D is not valid'],
    ['never registered', { kind: 'invalid', accelerator: '' }, 'Shortcut is not valid'],
    ['no status', null, null],
  ])('%s', (_, status, line) => {
    expect(shortcutLine(status)).toBe(line);
  });

  it('comes from the report, and is absent when the report has no status', () => {
    expect(shortcutLine(readDiagnostics(PLACED).shortcut)).toBe('Shortcut Alt+Shift+D is active');
    expect(shortcutLine(readDiagnostics({ ...PLACED, shortcut: undefined }).shortcut)).toBeNull();
  });
});

describe('reportText', () => {
  it("is the reply indented by two spaces, in the reply's key order", () => {
    const text = reportText({ platform: 'linux', lastLink: null, requested: [414, 480] });
    expect(text).toBe('{\n  "platform": "linux",\n  "lastLink": null,\n  "requested": [\n    414,\n    480\n  ]\n}');
  });
});
