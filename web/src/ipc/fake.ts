// An in-memory backend for tests: records every call and answers from handlers. It is the only
// fake backend: the unit tests use it directly, the browser suites inside the page (fakePage.ts)
// and the Qt channel's stand-in (fakeQt.ts) for the shell's own commands.
import { CHAT_SERVICE } from '../frame/chatService';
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

/**
 * Handlers for the settings page's own commands, answering as a backend on which every shortcut
 * is free and every save succeeds.
 */
export function settingsCommands(): Record<string, FakeHandler> {
  return {
    set_shortcut: ({ args }) => ({ kind: 'registered', accelerator: String(args['accelerator']).trim() }),
    save_shortcut: () => null,
    save_allow_links: () => null,
    quit_app: () => null,
  };
}

/** The sharing commands' names, as the browser suites give their replies. */
export const SHARING_COMMANDS = [
  'discord_status',
  'save_discord_webhook',
  'remove_discord_webhook',
  'set_sharing',
  'save_discord_name',
  'send_discord_test',
  'share_roll',
] as const;

const WEBHOOK_LINK = new RegExp(
  `^${CHAT_SERVICE.replaceAll('.', '\\.')}/api/webhooks/[0-9]{1,20}/[A-Za-z0-9_-]{1,100}$`,
);

/**
 * Handlers for the sharing commands, answering as a backend whose chat channel takes every post:
 * one link form is kept (trimmed), a name of more than 32 characters after trimming is refused,
 * and sharing starts off and stays on only with a link.
 */
export function sharingCommands(): Record<(typeof SHARING_COMMANDS)[number], FakeHandler> {
  let saved = false;
  let sharing = false;
  let name = '';
  return {
    discord_status: () => ({ saved, sharing, name }),
    save_discord_webhook: ({ args }) => {
      const link = String(args['link']).replace(/^[\t\n\f\r ]+|[\t\n\f\r ]+$/g, '');
      if (!WEBHOOK_LINK.test(link)) throw new Error('invalid');
      sharing = false;
      saved = true;
      return null;
    },
    remove_discord_webhook: () => {
      sharing = false;
      saved = false;
      return null;
    },
    set_sharing: ({ args }) => {
      sharing = args['on'] === true && saved;
      return sharing;
    },
    save_discord_name: ({ args }) => {
      const cleaned = String(args['name']).trim();
      if ([...cleaned].length > 32) throw new Error('invalid');
      name = cleaned;
      return name;
    },
    send_discord_test: () => (saved ? 'sent' : 'no_webhook'),
    share_roll: () => (sharing ? 'posted' : 'off'),
  };
}

/** The update commands' names, as the browser suites give their replies. */
export const UPDATE_COMMANDS = [
  'update_check_due',
  'check_for_update',
  'install_update',
  'restart_for_update',
] as const;

/** What the fake update installer answers; a test may change it at any time. */
export interface UpdateScript {
  /** Whether a check is due at start. */
  due: boolean;
  /** What every check finds: a newer version, none, or a failure. */
  check: { available: string } | 'up_to_date' | 'failed';
  install: 'ok' | 'failed';
  /** Whether the restart request reaches the event loop. */
  restart: 'ok' | 'failed';
}

export interface UpdateFake {
  readonly handlers: Record<(typeof UPDATE_COMMANDS)[number], FakeHandler>;
  readonly script: UpdateScript;
  /** Restart requests that were answered, i.e. the times the program would have relaunched. */
  readonly restarts: number;
}

/**
 * Handlers for the update commands, answering as the backend does over an installer that answers
 * from `script`: the offer follows the last check, an install checks again and needs the same
 * version, and a restart needs an installed update.
 */
export function updateCommands(script: Partial<UpdateScript> = {}): UpdateFake {
  const current: UpdateScript = { due: true, check: 'failed', install: 'failed', restart: 'ok', ...script };
  let offered: string | null = null;
  let installed = false;
  let restarts = 0;
  const found = (): string | null => (typeof current.check === 'object' ? current.check.available : null);
  return {
    script: current,
    get restarts() {
      return restarts;
    },
    handlers: {
      update_check_due: () => current.due,
      check_for_update: () => {
        offered = found();
        if (offered !== null) return { kind: 'available', version: offered };
        return { kind: current.check === 'up_to_date' ? 'up_to_date' : 'failed' };
      },
      install_update: () => {
        if (offered === null || found() !== offered || current.install !== 'ok') return 'failed';
        installed = true;
        return 'installed';
      },
      restart_for_update: () => {
        if (!installed) throw new Error('no_update_installed');
        if (current.restart !== 'ok') throw new Error('the restart request was not delivered');
        restarts += 1;
        return null;
      },
    },
  };
}
