import { base64ToBytes, bytesToBase64 } from './base64';
import { reportLater, type Bridge, type EventSink } from './bridge';

interface QtSignal<Args extends unknown[]> {
  connect(handler: (...args: Args) => void): void;
}

/** The object the shell registers on its QWebChannel as "core". */
export interface QtCore {
  invoke(id: string, name: string, argsJson: string): void;
  invokeRaw(id: string, name: string, bodyBase64: string, headersJson: string): void;
  shell(id: string, command: string, argsJson: string): void;
  ready(): void;
  reply: QtSignal<[id: string, kind: string, data: string]>;
  event: QtSignal<[name: string, payloadJson: string]>;
}

export type QWebChannelConstructor = new (
  transport: unknown,
  onConnected: (channel: { objects: Record<string, unknown> }) => void,
) => unknown;

declare global {
  // Defined by the shell's qwebchannel.js.
  var QWebChannel: QWebChannelConstructor | undefined;
}

const SCRIPT_URL = '/qwebchannel.js';

type Expected = 'json' | 'bytes';

interface Pending {
  name: string;
  expected: Expected;
  resolve: (value: unknown) => void;
  reject: (error: Error) => void;
}

function loadChannelScript(): Promise<void> {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = SCRIPT_URL;
    script.addEventListener('load', () => resolve());
    script.addEventListener('error', () => reject(new Error(`could not load ${SCRIPT_URL}`)));
    document.head.appendChild(script);
  });
}

/** Loads the shell's channel script and connects to its "core" object. */
export async function connectQt(transport: unknown): Promise<Bridge> {
  await loadChannelScript();
  const Channel = globalThis.QWebChannel;
  if (typeof Channel !== 'function') {
    throw new Error(`${SCRIPT_URL} did not define QWebChannel`);
  }
  const core = await new Promise<unknown>((resolve) => {
    new Channel(transport, (channel) => resolve(channel.objects['core']));
  });
  if (typeof core !== 'object' || core === null) {
    throw new Error('the Qt channel has no "core" object');
  }
  return new QtBridge(core as QtCore);
}

// Replies come back through one signal, in any order (some commands answer from other
// threads), so each call carries an id.
class QtBridge implements Bridge {
  private lastId = 0;
  private readonly pending = new Map<string, Pending>();

  constructor(private readonly core: QtCore) {
    core.reply.connect((id, kind, data) => this.settle(id, kind, data));
  }

  invoke(name: string, args: Record<string, unknown>): Promise<unknown> {
    return this.call(name, 'json', (id) => this.core.invoke(id, name, JSON.stringify(args)));
  }

  invokeRaw(name: string, bytes: Uint8Array, headers: Record<string, string>): Promise<unknown> {
    return this.call(name, 'json', (id) =>
      this.core.invokeRaw(id, name, bytesToBase64(bytes), JSON.stringify(headers)),
    );
  }

  invokeBytes(name: string, args: Record<string, unknown>): Promise<ArrayBuffer> {
    return this.call(name, 'bytes', (id) => this.core.invoke(id, name, JSON.stringify(args))) as Promise<ArrayBuffer>;
  }

  shell(command: string, args: Record<string, unknown>): Promise<unknown> {
    return this.call(command, 'json', (id) => this.core.shell(id, command, JSON.stringify(args)));
  }

  connect(deliver: EventSink): void {
    this.core.event.connect((name, payloadJson) => {
      let payload: unknown;
      try {
        payload = JSON.parse(payloadJson);
      } catch {
        reportLater(new Error(`event ${name} carried invalid JSON: ${payloadJson}`));
        return;
      }
      deliver(name, payload);
    });
    // The shell holds events back until the page says it can receive them.
    this.core.ready();
  }

  private call(name: string, expected: Expected, send: (id: string) => void): Promise<unknown> {
    const id = String(++this.lastId);
    return new Promise((resolve, reject) => {
      this.pending.set(id, { name, expected, resolve, reject });
      try {
        send(id);
      } catch (error) {
        this.pending.delete(id);
        reject(error);
      }
    });
  }

  private settle(id: string, kind: string, data: string): void {
    const call = this.pending.get(id);
    if (!call) return; // not ours, or already answered
    this.pending.delete(id);
    switch (kind) {
      case 'error':
        call.reject(new Error(data));
        return;
      case 'json':
        if (call.expected !== 'json') {
          call.reject(new Error(`${call.name} replied JSON where bytes were expected`));
          return;
        }
        try {
          call.resolve(JSON.parse(data));
        } catch {
          call.reject(new Error(`${call.name} replied invalid JSON: ${data}`));
        }
        return;
      case 'bytes':
        if (call.expected !== 'bytes') {
          call.reject(new Error(`${call.name} replied bytes where JSON was expected`));
          return;
        }
        try {
          call.resolve(base64ToBytes(data));
        } catch {
          call.reject(new Error(`${call.name} replied invalid base64`));
        }
        return;
      default:
        call.reject(new Error(`${call.name} replied with unknown kind "${kind}"`));
    }
  }
}
