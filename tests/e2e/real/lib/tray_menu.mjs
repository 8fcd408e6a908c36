// The tray icon's menu, driven as a user would: a right click opens it, the keyboard picks.
import { waitFor } from './desktop.mjs';

/** Opens the tray menu with a right click; resolves once it is on the screen. */
export async function openMenu(desktop) {
  const icon = await desktop.trayIconCentre();
  const windowsBefore = await desktop.x(['xwininfo', '-root', '-children']);
  await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '3']);
  // The menu is a new mapped top-level window of the program.
  await waitFor('the tray menu', async () => {
    const tree = await desktop.x(['xwininfo', '-root', '-tree']);
    const menus = [...tree.matchAll(/^\s*(0x[0-9a-f]+) "[^"]*": \("quillmar" "quillmar"\)\s+(\d+)x(\d+)/gm)]
      .filter(([, id]) => !windowsBefore.includes(id));
    for (const [, id, width, height] of menus) {
      if (Number(width) > 40 && Number(height) > 40 && (await desktop.isMapped(id))) return true;
    }
    return false;
  });
}

/** Picks item number `index` (1 is the first) of the tray menu, by keyboard. */
export async function pickMenuItem(desktop, index) {
  await openMenu(desktop);
  // The open menu holds the keyboard; no item is active until the first Down.
  await desktop.x(['xdotool', 'key', ...Array(index).fill('Down'), 'Return']);
}
