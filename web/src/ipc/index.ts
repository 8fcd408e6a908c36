// The only way the interface talks to the backend.
import { toError } from './bridge';
import { bridge, listen } from './channel';
import { SHELL_COMMANDS, type ShellCommand } from './shellCommands';

export { listen };

async function settle<T>(reply: Promise<unknown>): Promise<T> {
  try {
    return (await reply) as T;
  } catch (error) {
    throw toError(error);
  }
}

/** Runs a backend command; rejects with the backend's error text as the message. */
export async function invoke<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  return settle<T>((await bridge()).invoke(name, args));
}

/** Runs a command whose input is a raw body instead of JSON arguments. */
export async function invokeRaw<T>(
  name: string,
  bytes: ArrayBuffer | Uint8Array,
  headers: Record<string, string> = {},
): Promise<T> {
  const view = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  return settle<T>((await bridge()).invokeRaw(name, view, headers));
}

/** Runs a command whose reply is raw bytes. */
export async function invokeBytes(name: string, args: Record<string, unknown> = {}): Promise<ArrayBuffer> {
  return settle<ArrayBuffer>((await bridge()).invokeBytes(name, args));
}

async function shell(command: ShellCommand, args: Record<string, unknown>): Promise<unknown> {
  return settle((await bridge()).shell(command, args));
}

export async function writeClipboardText(text: string): Promise<void> {
  await shell(SHELL_COMMANDS.writeClipboardText, { text });
}

export async function openUrl(url: string): Promise<void> {
  await shell(SHELL_COMMANDS.openUrl, { url });
}

export async function appVersion(): Promise<string> {
  const version = await shell(SHELL_COMMANDS.appVersion, {});
  if (typeof version !== 'string') {
    throw new Error(`${SHELL_COMMANDS.appVersion} replied ${JSON.stringify(version)}, not a text`);
  }
  return version;
}
