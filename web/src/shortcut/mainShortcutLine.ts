// The settings page's message line under the main shortcut: one message, the most pressing first.
import type { ShortcutStatus } from '../ipc/commands';
import { displayAccelerator, shortcutOutcomeMessage } from './acceleratorText';

export const DOWNLOAD_PAGE_FAILED = 'Could not open the download page.';

export interface MainShortcutState {
  /** Opening the download page failed; it shares this line. */
  downloadFailed: boolean;
  /** The outcome of the last change tried on this page, or null before any. */
  lastOutcome: ShortcutStatus | null;
  /** The backend's last word on the main shortcut. */
  status: ShortcutStatus | null;
  fallbackFrom: string | null;
  shortcut: string;
}

export function mainShortcutLine(state: MainShortcutState, mac: boolean): string {
  if (state.downloadFailed) return DOWNLOAD_PAGE_FAILED;
  if (state.lastOutcome) {
    return shortcutOutcomeMessage(state.lastOutcome, mac, state.status?.kind === 'registered');
  }
  if (state.status?.kind === 'conflict') {
    return `${displayAccelerator(state.status.accelerator, mac)} is in use by another app. Choose another shortcut, or use the tray icon.`;
  }
  if (state.fallbackFrom !== null) {
    return `${displayAccelerator(state.fallbackFrom, mac)} could not be registered. ${displayAccelerator(state.shortcut, mac)} is active for now.`;
  }
  return '';
}
