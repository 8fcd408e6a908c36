import type { ShellCommand } from './shellCommands';

/** What the ipc module needs from a backend connection: the Qt channel or a fake. */
export interface Bridge {
  /** Resolves with the command's JSON reply; rejects with the backend's error text. */
  invoke(name: string, args: Record<string, unknown>): Promise<unknown>;
  invokeRaw(name: string, bytes: Uint8Array, headers: Record<string, string>): Promise<unknown>;
  invokeBytes(name: string, args: Record<string, unknown>): Promise<ArrayBuffer>;
  shell(command: ShellCommand, args: Record<string, unknown>): Promise<unknown>;
  /**
   * Called once, when ipc starts using the bridge: from then on the bridge hands every
   * backend event to `deliver`.
   */
  connect(deliver: (event: string, payload: unknown) => void): void;
}

export type EventSink = (event: string, payload: unknown) => void;

declare global {
  interface Window {
    /** Present inside the Qt web view. */
    qt?: { webChannelTransport?: unknown };
    /** A bridge installed by a browser test before the page loads. */
    __quillmarFakeBridge?: Bridge;
  }
}

/** A rejection from a fake or a handler may be any value; callers always get an Error. */
export function toError(reason: unknown): Error {
  return reason instanceof Error ? reason : new Error(String(reason));
}

/** Surfaces an error outside the current call, so one failing listener cannot stop the others. */
export function reportLater(error: unknown): void {
  setTimeout(() => {
    throw error;
  }, 0);
}
