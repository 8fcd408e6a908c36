// Which desktop the page runs on, from the browser's user-agent text.

export type Platform = 'mac' | 'windows' | 'linux';

export function detectPlatform(userAgent: string): Platform | null {
  if (userAgent.includes('Mac')) return 'mac';
  if (userAgent.includes('Windows')) return 'windows';
  if (userAgent.includes('Linux')) return 'linux';
  return null;
}

/** Accelerators are shown with key symbols only on macOS. */
export function isMac(): boolean {
  return typeof navigator !== 'undefined' && detectPlatform(navigator.userAgent) === 'mac';
}

/** Marks the platform on the root element, for the style sheet. */
export function markPlatform(root: HTMLElement, userAgent: string): void {
  const platform = detectPlatform(userAgent);
  if (platform) root.dataset['platform'] = platform;
  else delete root.dataset['platform'];
}
