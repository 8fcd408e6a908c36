// An in-memory backend for tests: records every call and answers from handlers. It is the only
// fake backend: the unit tests use it directly, the browser suites inside the page (fakePage.ts)
// and the Qt channel's stand-in (fakeQt.ts) for the shell's own commands.
import type { Bridge, EventSink } from './bridge';
import { SHELL_COMMANDS } from './shellCommands';

export type { Bridge } from './bridge';
export { setBridge } from './channel';

export interface FakeCall {
  kind: 'invoke' | 'invokeRaw' | 'invokeBytes' | 'shell';
  name: string;
  args: Record<string, unknown>;
  /** The body of an invokeRaw call. */
  bytes?: Uint8Array;
  headers?: Record<string, string>;
}

/** Returns (or resolves with) the reply; throws (or rejects) to answer with an error. */
export type FakeHandler = (call: FakeCall) => unknown;

export interface FakeBridge extends Bridge {
  readonly calls: FakeCall[];
  /** The events the page listens to, as the backend sees it. */
  readonly listening: ReadonlySet<string>;
  /** Delivers an event as the backend would: only when the page listens to it. */
  emit(event: string, payload: unknown): void;
}

// Replies cross the real channel as JSON; copying through it keeps tests honest about that.
function asJson(value: unknown): unknown {
  return value === undefined ? null : JSON.parse(JSON.stringify(value));
}

/**
 * A bridge that answers each command from `handlers` (by command name), like the backend
 * answers an unknown one. The shell commands work without handlers; a handler overrides one.
 */
export function createFakeBridge(handlers: Record<string, FakeHandler> = {}, version = '0.0.0'): FakeBridge {
  const calls: FakeCall[] = [];
  const listening = new Set<string>();
  let deliver: EventSink | null = null;

  const shellCommands: Record<string, FakeHandler> = {
    [SHELL_COMMANDS.appVersion]: () => version,
    [SHELL_COMMANDS.writeClipboardText]: () => null,
    [SHELL_COMMANDS.openUrl]: () => null,
    [SHELL_COMMANDS.listen]: ({ args }) => {
      listening.add(String(args['event']));
      return null;
    },
    [SHELL_COMMANDS.unlisten]: ({ args }) => {
      listening.delete(String(args['event']));
      return null;
    },
  };

  async function answer(call: FakeCall): Promise<unknown> {
    calls.push(call);
    const handler = handlers[call.name] ?? (call.kind === 'shell' ? shellCommands[call.name] : undefined);
    if (!handler) throw new Error(`Command ${call.name} not found`);
    return handler(call);
  }

  return {
    calls,
    listening,
    async invoke(name, args) {
      return asJson(await answer({ kind: 'invoke', name, args }));
    },
    async invokeRaw(name, bytes, headers) {
      return asJson(await answer({ kind: 'invokeRaw', name, args: {}, bytes, headers }));
    },
    async invokeBytes(name, args) {
      const reply = await answer({ kind: 'invokeBytes', name, args });
      if (reply instanceof ArrayBuffer) return reply.slice(0);
      if (reply instanceof Uint8Array) return reply.slice().buffer;
      throw new Error(`fake handler for ${name} returned no bytes`);
    },
    async shell(command, args) {
      return asJson(await answer({ kind: 'shell', name: command, args }));
    },
    connect(sink) {
      deliver = sink;
    },
    emit(event, payload) {
      if (listening.has(event)) deliver?.(event, asJson(payload));
    },
  };
}

/**
 * Handlers for the favourites and builder commands, answering as a backend on which every
 * favourite shortcut is free: saves succeed with no unavailable shortcut.
 */
export function favoriteCommands(): Record<string, FakeHandler> {
  return {
    save_favorites: () => [],
    save_last_custom: () => null,
    check_favorite_shortcut: ({ args }) => ({ kind: 'registered', accelerator: args['accelerator'] }),
  };
}
