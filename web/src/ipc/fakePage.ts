// The one fake backend as the browser suites run it inside the page: built into a script that
// the page runs before its own. A test gives each reply as data, since no function crosses into
// the page: a value, {error: text} to fail, "grant" to echo a size request, "register" to
// answer a shortcut check with the accelerator registered, or "sharing" to answer a sharing
// command as the fake sharing backend does (one for the page, starting with nothing saved).
import { isRecord } from './shapes';
import { createFakeBridge, sharingCommands, type FakeBridge, type FakeHandler } from './fake';

export interface PageFake {
  readonly calls: FakeBridge['calls'];
  readonly listening: FakeBridge['listening'];
  /** Replaces the reply to `name` from now on. */
  reply(name: string, reply: unknown): void;
  emit: FakeBridge['emit'];
}

declare global {
  interface Window {
    __quillmarFake?: PageFake;
    /** Every call so far, for a test to wait on. */
    __quillmarCalls?: FakeBridge['calls'];
  }
}

function handlerFor(name: string, reply: unknown, sharing: Record<string, FakeHandler>): FakeHandler {
  const shared = reply === 'sharing' ? sharing[name] : undefined;
  if (shared) return shared;
  return ({ kind, args }) => {
    if (isRecord(reply) && 'error' in reply) throw new Error(String(reply['error']));
    // A screen tall enough for anything: the size asked for is granted.
    if (reply === 'grant') return { width: args['width'], height: args['height'] };
    if (reply === 'register') return { kind: 'registered', accelerator: args['accelerator'] };
    if (kind === 'invokeBytes') return new Uint8Array((reply ?? []) as ArrayLike<number>);
    return reply;
  };
}

/** Names without a reply answer as the real backend answers a command it does not have. */
export function installPageFake(replies: Record<string, unknown>): PageFake {
  const handlers: Record<string, FakeHandler> = {};
  const sharing: Record<string, FakeHandler> = sharingCommands();
  const reply = (name: string, value: unknown): void => {
    handlers[name] = handlerFor(name, value, sharing);
  };
  for (const [name, value] of Object.entries(replies)) reply(name, value);
  const bridge = createFakeBridge(handlers, '1.0.1');
  const fake: PageFake = { calls: bridge.calls, listening: bridge.listening, reply, emit: bridge.emit };
  window.__quillmarFakeBridge = bridge;
  window.__quillmarFake = fake;
  window.__quillmarCalls = bridge.calls;
  return fake;
}
