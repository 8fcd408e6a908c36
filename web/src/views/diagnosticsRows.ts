// The diagnostics page's words: the report's terms and values, the shortcut line and the copied
// report. Pure, so that every text is checked without a page.
import type { Diagnostics, ScreenRect, ShortcutStatus } from '../ipc/commands';

export const NOT_KNOWN = 'Not known yet';

export interface DiagnosticsRow {
  term: string;
  value: string;
}

/** "x, y · width × height", or "Not known yet". */
export function rectangleText(rect: ScreenRect | null): string {
  if (rect === null) return NOT_KNOWN;
  return `${rect.x}, ${rect.y} · ${rect.width} × ${rect.height}`;
}

export function diagnosticsRows(report: Diagnostics): DiagnosticsRow[] {
  const { lastLink, requested, scale } = report;
  return [
    { term: 'System', value: `${report.platform} · Quillmar ${report.appVersion}` },
    { term: 'Tray icon', value: rectangleText(report.tray) },
    { term: 'Monitor', value: rectangleText(report.monitor) },
    { term: 'Work area', value: rectangleText(report.workArea) },
    { term: 'Scale', value: scale === null ? NOT_KNOWN : String(scale) },
    { term: 'Requested', value: requested === null ? NOT_KNOWN : requested.join(' × ') },
    { term: 'Placement', value: rectangleText(report.placement) },
    { term: 'Monitors', value: String(report.monitorCount) },
    {
      term: 'Last link not understood',
      value: lastLink === null ? 'None' : `${lastLink.reason} · ${lastLink.length} bytes`,
    },
  ];
}

/** The line about the main shortcut, with its accelerator as plain text; null without a status. */
export function shortcutLine(status: ShortcutStatus | null): string | null {
  if (status === null) return null;
  // The start value has no accelerator: no double space where it would go.
  const shortcut = status.accelerator === '' ? 'Shortcut' : `Shortcut ${status.accelerator}`;
  switch (status.kind) {
    case 'registered':
      return `${shortcut} is active`;
    case 'conflict':
      return `${shortcut} is in use by another app`;
    case 'reserved':
      return `${shortcut} is used by the system`;
    default:
      return `${shortcut} is not valid`;
  }
}

/** The report for a support request: the reply's own keys, in its order, indented by two spaces. */
export function reportText(reply: Record<string, unknown>): string {
  return JSON.stringify(reply, null, 2);
}
