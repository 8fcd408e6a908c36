/** The shell's own commands the page may call, by what they do: the names the backend knows. */
export const SHELL_COMMANDS = {
  appVersion: 'plugin:app|version',
  writeClipboardText: 'plugin:clipboard-manager|write_text',
  listen: 'plugin:event|listen',
  unlisten: 'plugin:event|unlisten',
  openUrl: 'plugin:opener|open_url',
} as const;

export type ShellCommand = (typeof SHELL_COMMANDS)[keyof typeof SHELL_COMMANDS];
