// The one fake backend as the browser suites run it inside the page: built into a script that
// the page runs before its own. A test gives each reply as data, since no function crosses into
// the page: a value, {error: text} to fail, "grant" to echo a size request, "register" to
// answer a shortcut check with the accelerator registered, "sharing" to answer a sharing
// command as the fake sharing backend does (one for the page, starting with nothing saved), or
// "updates" to answer an update command from the page's update script.
import { isRecord } from './shapes';
import {
  createFakeBridge,
  sharingCommands,
  updateCommands,
  type FakeBridge,
  type FakeHandler,
  type UpdateScript,
} from './fake';

export interface PageFake {
  readonly calls: FakeBridge['calls'];
  readonly listening: FakeBridge['listening'];
  /** Replaces the reply to `name` from now on. */
  reply(name: string, reply: unknown): void;
  emit: FakeBridge['emit'];
  /** Changes what the fake update installer answers from now on. */
  scriptUpdates(script: Partial<UpdateScript>): void;
  /** How many restarts for an update were requested. */
  restarts(): number;
}

declare global {
  interface Window {
    __quillmarFake?: PageFake;
    /** Every call so far, for a test to wait on. */
    __quillmarCalls?: FakeBridge['calls'];
  }
}

function handlerFor(name: string, reply: unknown, scripted: Record<string, Record<string, FakeHandler>>): FakeHandler {
  const answered =
    typeof reply === 'string' && Object.prototype.hasOwnProperty.call(scripted, reply)
      ? scripted[reply]?.[name]
      : undefined;
  if (answered) return answered;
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
export function installPageFake(replies: Record<string, unknown>, updateScript: Partial<UpdateScript> = {}): PageFake {
  const handlers: Record<string, FakeHandler> = {};
  const updates = updateCommands(updateScript);
  const scripted = { sharing: sharingCommands(), updates: updates.handlers };
  const reply = (name: string, value: unknown): void => {
    handlers[name] = handlerFor(name, value, scripted);
  };
  for (const [name, value] of Object.entries(replies)) reply(name, value);
  const bridge = createFakeBridge(handlers, '1.0.1');
  const fake: PageFake = {
    calls: bridge.calls,
    listening: bridge.listening,
    reply,
    emit: bridge.emit,
    scriptUpdates: (script) => void Object.assign(updates.script, script),
    restarts: () => updates.restarts,
  };
  window.__quillmarFakeBridge = bridge;
  window.__quillmarFake = fake;
  window.__quillmarCalls = bridge.calls;
  return fake;
}
