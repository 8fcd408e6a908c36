import { reportLater, toError, type Bridge } from './bridge';
import { connectQt } from './qtBridge';
import { SHELL_COMMANDS } from './shellCommands';

type Handler = (payload: unknown) => void;

interface Subscription {
  /** One entry per listen call, so the same function may listen twice. */
  entries: Set<{ handler: Handler }>;
  /** Settles when the backend has answered its listen command. */
  ready: Promise<void>;
}

let current: Promise<Bridge> | null = null;
const subscriptions = new Map<string, Subscription>();

async function findBridge(): Promise<Bridge> {
  const transport = window.qt?.webChannelTransport;
  if (transport) return connectQt(transport);
  const fake = window.__quillmarFakeBridge;
  if (fake) return fake;
  throw new Error('no backend');
}

async function adopt(found: Promise<Bridge>): Promise<Bridge> {
  const bridge = await found;
  bridge.connect(dispatch);
  return bridge;
}

/** The bridge every call goes through; found and connected on first use. */
export function bridge(): Promise<Bridge> {
  current ??= adopt(findBridge());
  return current;
}

/** Replaces the bridge (null: find it again on next use) and forgets all listeners. */
export function setBridge(replacement: Bridge | null): void {
  subscriptions.clear();
  current = replacement === null ? null : adopt(Promise.resolve(replacement));
}

function dispatch(event: string, payload: unknown): void {
  const subscription = subscriptions.get(event);
  if (!subscription) return;
  // Only the listeners present now: one added by a handler waits for the next event.
  for (const { handler } of [...subscription.entries]) {
    try {
      handler(payload);
    } catch (error) {
      reportLater(error);
    }
  }
}

/**
 * Calls `handler` with the payload of every later `event`; events emitted before are not
 * replayed. Resolves, once the backend is listening, with the function that stops it.
 */
export async function listen<T>(event: string, handler: (payload: T) => void): Promise<() => void> {
  const channel = await bridge();
  let subscription = subscriptions.get(event);
  if (!subscription) {
    subscription = {
      entries: new Set(),
      ready: channel.shell(SHELL_COMMANDS.listen, { event }).then(() => undefined),
    };
    subscriptions.set(event, subscription);
  }
  const entry = { handler: handler as Handler };
  subscription.entries.add(entry);
  try {
    await subscription.ready;
  } catch (error) {
    subscription.entries.delete(entry);
    if (subscriptions.get(event) === subscription) subscriptions.delete(event);
    throw toError(error);
  }

  const subscribed = subscription;
  return () => {
    if (subscriptions.get(event) !== subscribed || !subscribed.entries.delete(entry)) return;
    if (subscribed.entries.size > 0) return;
    subscriptions.delete(event);
    // Nothing the page could do about a failed unlisten; the events are dropped here anyway.
    channel.shell(SHELL_COMMANDS.unlisten, { event }).catch(() => undefined);
  };
}
