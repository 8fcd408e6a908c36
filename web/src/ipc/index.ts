// The only way the interface talks to the backend.
import { toError } from './bridge';
import { bridge, listen } from './channel';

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

async function shell(command: string, args: Record<string, unknown>): Promise<unknown> {
  return settle((await bridge()).shell(command, args));
}

export async function writeClipboardText(text: string): Promise<void> {
  await shell('plugin:clipboard-manager|write_text', { text });
}

export async function openUrl(url: string): Promise<void> {
  await shell('plugin:opener|open_url', { url });
}

export async function appVersion(): Promise<string> {
  const version = await shell('plugin:app|version', {});
  if (typeof version !== 'string') {
    throw new Error(`plugin:app|version replied ${JSON.stringify(version)}, not a text`);
  }
  return version;
}
