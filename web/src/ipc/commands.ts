// One typed function per backend command, with the reader of its reply: the rest of the
// interface never spells a command name. Grouped by the backend area that answers them.
import type { RollMode } from '../roll';
import { invoke, invokeBytes, invokeRaw } from './index';
import { isRecord } from './shapes';

// --- General: the program, its saved state and its mode ----------------------------------------

/** The saved state as load_state gives it; each store reads its own part. */
export interface LoadedState {
  favorites: unknown;
  unavailableShortcuts: unknown;
  shortcut: string;
  allowLinks: unknown;
  lastCustom: unknown;
  /** The saved files that could not be read and were reset. */
  recovered: readonly unknown[];
  threeD: boolean | null;
  appearance: unknown;
  sounds: unknown;
}

/** Null for a reply that is not a record: nothing could be loaded. */
export function readLoadedState(reply: unknown): LoadedState | null {
  if (!isRecord(reply)) return null;
  const { shortcut, recovered, threeD } = reply;
  return {
    favorites: reply['favorites'],
    unavailableShortcuts: reply['unavailableShortcuts'] ?? [],
    shortcut: typeof shortcut === 'string' ? shortcut : '',
    allowLinks: reply['allowLinks'],
    lastCustom: reply['lastCustom'],
    recovered: Array.isArray(recovered) ? recovered : [],
    threeD: typeof threeD === 'boolean' ? threeD : null,
    appearance: reply['appearance'],
    sounds: reply['sounds'],
  };
}

export async function loadState(): Promise<LoadedState | null> {
  return readLoadedState(await invoke<unknown>('load_state'));
}

/** True only when the program runs for a performance measurement. */
export async function perfMode(): Promise<boolean> {
  return (await invoke<unknown>('perf_mode')) === true;
}

/** In performance mode the backend prints the first report and ends the program. */
export async function perfReport(report: string): Promise<void> {
  await invoke<unknown>('perf_report', { report });
}

export interface AppInfo {
  updatesSupported: boolean;
}

export function readAppInfo(reply: unknown): AppInfo {
  return { updatesSupported: isRecord(reply) && reply['updatesSupported'] === true };
}

export async function appInfo(): Promise<AppInfo> {
  return readAppInfo(await invoke<unknown>('app_info'));
}

// --- The popover window ------------------------------------------------------------------------

export interface GrantedSize {
  width: number;
  height: number;
}

/** The size the window was given, or null for a reply without both numbers. */
export function readGrantedSize(reply: unknown): GrantedSize | null {
  if (!isRecord(reply)) return null;
  const { width, height } = reply;
  if (typeof width !== 'number' || typeof height !== 'number') return null;
  return { width, height };
}

export async function setPopoverSize(width: number, height: number): Promise<GrantedSize | null> {
  return readGrantedSize(await invoke<unknown>('set_popover_size', { width, height }));
}

export async function hidePopover(): Promise<void> {
  await invoke('hide_popover');
}

// --- Rolls asked for from outside: favourite shortcuts and links --------------------------------

export type PendingRequest =
  | { kind: 'favorite'; id: string; source: 'shortcut' | 'link' }
  | { kind: 'roll'; expression: string }
  | { kind: 'not_understood' };

/** The request in `reply`, or null for null and for every other form (extra keys are ignored). */
export function readPendingRoll(reply: unknown): PendingRequest | null {
  if (!isRecord(reply)) return null;
  const { kind } = reply;
  if (kind === 'favorite') {
    const { id, source } = reply;
    if (typeof id === 'string' && (source === 'shortcut' || source === 'link')) {
      return { kind, id, source };
    }
    return null;
  }
  if (kind === 'roll') {
    const { expression } = reply;
    return typeof expression === 'string' ? { kind, expression } : null;
  }
  if (kind === 'not_understood') return { kind };
  return null;
}

export async function takePendingRoll(): Promise<PendingRequest | null> {
  return readPendingRoll(await invoke<unknown>('take_pending_roll'));
}

// --- The global shortcut -----------------------------------------------------------------------

export type ShortcutKind = 'registered' | 'conflict' | 'invalid' | 'reserved';

export interface ShortcutStatus {
  kind: ShortcutKind;
  accelerator: string;
}

export function readShortcutStatus(value: unknown): ShortcutStatus | null {
  if (!isRecord(value)) return null;
  const { kind, accelerator } = value;
  if (kind !== 'registered' && kind !== 'conflict' && kind !== 'invalid' && kind !== 'reserved') return null;
  return typeof accelerator === 'string' ? { kind, accelerator } : null;
}

export async function shortcutStatus(): Promise<ShortcutStatus | null> {
  return readShortcutStatus(await invoke<unknown>('shortcut_status'));
}

/** Makes `accelerator` the main shortcut; the reply says whether it is registered now. */
export async function setShortcut(accelerator: string): Promise<ShortcutStatus> {
  const reply = readShortcutStatus(await invoke<unknown>('set_shortcut', { accelerator }));
  if (reply === null) throw new Error('set_shortcut replied no shortcut status');
  return reply;
}

// --- Diagnostics -------------------------------------------------------------------------------

/** A rectangle in physical pixels. */
export interface ScreenRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The diagnostics report as the page reads it: a member of another shape reads as not known. */
export interface Diagnostics {
  platform: string;
  appVersion: string;
  tray: ScreenRect | null;
  monitor: ScreenRect | null;
  workArea: ScreenRect | null;
  scale: number | null;
  requested: readonly [number, number] | null;
  placement: ScreenRect | null;
  monitorCount: number;
  shortcut: ShortcutStatus | null;
  lastLink: { reason: string; length: number } | null;
}

function readRect(value: unknown): ScreenRect | null {
  if (!isRecord(value)) return null;
  const { x, y, width, height } = value;
  if (typeof x !== 'number' || typeof y !== 'number' || typeof width !== 'number' || typeof height !== 'number') {
    return null;
  }
  return { x, y, width, height };
}

export function readDiagnostics(reply: Record<string, unknown>): Diagnostics {
  const { platform, appVersion, scale, requested, monitors, lastLink } = reply;
  const [width, height] = Array.isArray(requested) ? (requested as unknown[]) : [];
  return {
    platform: typeof platform === 'string' ? platform : '',
    appVersion: typeof appVersion === 'string' ? appVersion : '',
    tray: readRect(reply['tray']),
    monitor: readRect(reply['monitor']),
    workArea: readRect(reply['workArea']),
    scale: typeof scale === 'number' ? scale : null,
    requested: typeof width === 'number' && typeof height === 'number' ? [width, height] : null,
    placement: readRect(reply['placement']),
    monitorCount: Array.isArray(monitors) ? monitors.length : 0,
    shortcut: readShortcutStatus(reply['shortcut']),
    lastLink:
      isRecord(lastLink) && typeof lastLink['reason'] === 'string' && typeof lastLink['length'] === 'number'
        ? { reason: lastLink['reason'], length: lastLink['length'] }
        : null,
  };
}

/** The report as the backend wrote it (what a support request gets) and as the page reads it. */
export interface DiagnosticsReply {
  reply: Record<string, unknown>;
  report: Diagnostics;
}

/** Rejects with the backend's text, or when the reply is not a report at all. */
export async function getDiagnostics(): Promise<DiagnosticsReply> {
  const reply = await invoke<unknown>('get_diagnostics');
  if (!isRecord(reply)) throw new Error('get_diagnostics replied no report');
  return { reply, report: readDiagnostics(reply) };
}

// --- Settings and media files ------------------------------------------------------------------

export async function saveThreeD(enabled: boolean): Promise<void> {
  await invoke('save_three_d', { enabled });
}

// The settings page: the main shortcut as saved, the links switch, quitting.

export async function saveShortcut(shortcut: string): Promise<void> {
  await invoke('save_shortcut', { shortcut });
}

export async function saveAllowLinks(allowed: boolean): Promise<void> {
  await invoke('save_allow_links', { allowed });
}

export async function quitApp(): Promise<void> {
  await invoke('quit_app');
}

/** The stored tray picture's bytes; empty when there is none. */
export async function loadTrayImage(): Promise<ArrayBuffer> {
  return invokeBytes('load_tray_image');
}

// --- Sounds: the switches and the two custom sound files --------------------------------------

export async function saveSounds(switches: {
  dice: boolean;
  naturalTwenty: boolean;
  naturalOne: boolean;
}): Promise<void> {
  const { dice, naturalTwenty, naturalOne } = switches;
  await invoke('save_sounds', { dice, naturalTwenty, naturalOne });
}

/** The backend's names of the two custom sound files. */
export type SoundFileSlot = 'natural-20' | 'natural-1';

/** Stores the file's bytes unchanged. */
export async function saveSound(slot: SoundFileSlot, bytes: ArrayBuffer | Uint8Array): Promise<void> {
  await invokeRaw('save_sound', bytes, { slot });
}

/** The stored sound's bytes; empty when there is none. */
export async function loadSound(slot: SoundFileSlot): Promise<ArrayBuffer> {
  return invokeBytes('load_sound', { slot });
}

export async function removeSound(slot: SoundFileSlot): Promise<void> {
  await invoke('remove_sound', { slot });
}

// --- Appearance: colours, the tray picture and native dialogs -----------------------------------

/** Rejects with "not a color" when the backend kept only one of the two (or neither). */
export async function saveAppearance(diceColor: string, trayColor: string): Promise<void> {
  await invoke('save_appearance', { diceColor, trayColor });
}

/** Stores the JPEG bytes as the tray picture. */
export async function saveTrayImage(jpeg: Uint8Array): Promise<void> {
  await invokeRaw('save_tray_image', jpeg);
}

export async function removeTrayImage(): Promise<void> {
  await invoke('remove_tray_image');
}

export type PickerKind = 'file' | 'color';

/** While a native dialog is open, the popover stays shown when it loses the focus. */
export async function setPickerOpen(open: boolean, kind?: PickerKind): Promise<void> {
  await invoke('set_picker_open', kind === undefined ? { open } : { open, kind });
}

// --- Favourites and the builder ----------------------------------------------------------------

/** One favourite as the backend stores it. */
export interface Favorite {
  id: string;
  name: string;
  expression: string;
  mode: RollMode;
  damage?: string;
  critical?: string;
  shortcut?: string;
}

/** The last roll made on the builder page. */
export interface LastCustom {
  name: string;
  expression: string;
  mode: RollMode;
}

/** Replaces the stored list; replies the ids of favourites whose shortcut is not registered. */
export function saveFavorites(favorites: readonly Favorite[]): Promise<unknown> {
  return invoke<unknown>('save_favorites', { favorites });
}

export async function saveLastCustom(roll: LastCustom): Promise<void> {
  await invoke<unknown>('save_last_custom', { roll });
}

/** Whether `accelerator` could be the shortcut of favourite `id` (empty for one not saved yet). */
export async function checkFavoriteShortcut(id: string, accelerator: string): Promise<ShortcutStatus> {
  const reply = readShortcutStatus(await invoke<unknown>('check_favorite_shortcut', { id, accelerator }));
  if (reply === null) throw new Error('check_favorite_shortcut replied no shortcut status');
  return reply;
}

// --- Sharing rolls to a chat -------------------------------------------------------------------

export interface DiscordStatus {
  saved: boolean;
  sharing: boolean;
  name: string;
}

export function readDiscordStatus(reply: unknown): DiscordStatus {
  const record = isRecord(reply) ? reply : {};
  return {
    saved: record['saved'] === true,
    sharing: record['sharing'] === true,
    name: typeof record['name'] === 'string' ? record['name'] : '',
  };
}

export async function discordStatus(): Promise<DiscordStatus> {
  return readDiscordStatus(await invoke<unknown>('discord_status'));
}

/** Resolves with whether sharing is on now. */
export async function setSharing(on: boolean): Promise<boolean> {
  return (await invoke<unknown>('set_sharing', { on })) === true;
}

/** What the backend rebuilds a shared roll from. */
export interface RolledDice {
  label: string;
  expression: string;
  mode: RollMode;
  values: number[];
}

export type ShareOutcome = 'posted' | 'off' | 'gone' | 'dropped' | 'slowed_down' | 'failed';

/** Any other answer is a failure. */
export function readShareOutcome(reply: unknown): ShareOutcome {
  switch (reply) {
    case 'posted':
    case 'off':
    case 'gone':
    case 'dropped':
    case 'slowed_down':
      return reply;
    default:
      return 'failed';
  }
}

export async function shareRoll(roll: RolledDice): Promise<ShareOutcome> {
  return readShareOutcome(await invoke<unknown>('share_roll', { roll }));
}

/** Rejects with "invalid" when the link is refused, or "store_failed" when it could not be kept. */
export async function saveDiscordWebhook(link: string): Promise<void> {
  await invoke('save_discord_webhook', { link });
}

/** Rejects with "store_failed" when the stored link could not be deleted. */
export async function removeDiscordWebhook(): Promise<void> {
  await invoke('remove_discord_webhook');
}

export type TestOutcome = 'sent' | 'no_webhook' | 'too_soon' | 'failed' | 'gone';

/** Any other answer is a failed post. */
export function readTestOutcome(reply: unknown): TestOutcome {
  switch (reply) {
    case 'sent':
    case 'no_webhook':
    case 'too_soon':
    case 'gone':
      return reply;
    default:
      return 'failed';
  }
}

export async function sendDiscordTest(): Promise<TestOutcome> {
  return readTestOutcome(await invoke<unknown>('send_discord_test'));
}

/** Resolves with the name as saved, or null when the reply is not a text. */
export async function saveDiscordName(name: string): Promise<string | null> {
  const cleaned = await invoke<unknown>('save_discord_name', { name });
  return typeof cleaned === 'string' ? cleaned : null;
}

// --- Updates -----------------------------------------------------------------------------------

export async function updateCheckDue(): Promise<boolean> {
  return (await invoke<unknown>('update_check_due')) === true;
}

export type UpdateCheck =
  { kind: 'available'; version: string } | { kind: 'up_to_date' } | { kind: 'not_supported' } | { kind: 'failed' };

/** Anything but the three answers the backend gives reads as a failed check. */
export function readUpdateCheck(reply: unknown): UpdateCheck {
  const record = isRecord(reply) ? reply : {};
  const { kind, version } = record;
  if (kind === 'available' && typeof version === 'string') return { kind, version };
  if (kind === 'up_to_date' || kind === 'not_supported') return { kind };
  return { kind: 'failed' };
}

export async function checkForUpdate(): Promise<UpdateCheck> {
  return readUpdateCheck(await invoke<unknown>('check_for_update'));
}

export type InstallOutcome = 'installed' | 'failed';

/** Any answer but "installed" is a failed install. */
export function readInstallOutcome(reply: unknown): InstallOutcome {
  return reply === 'installed' ? 'installed' : 'failed';
}

/** Installs the version the last check offered; the running program is unchanged until a restart. */
export async function installUpdate(): Promise<InstallOutcome> {
  return readInstallOutcome(await invoke<unknown>('install_update'));
}

/** Ends the program and starts the installed version; rejects with "no_update_installed" before an install. */
export async function restartForUpdate(): Promise<void> {
  await invoke('restart_for_update');
}
