// Test support: a stand-in for the shell's QWebChannel and "core" object. The shell's own
// commands are answered by the one fake backend; the test answers every other call itself.
import { vi } from 'vitest';
import { toError } from './bridge';
import { createFakeBridge } from './fake';
import type { QtCore } from './qtBridge';
import type { ShellCommand } from './shellCommands';

export type Ipc = typeof import('./index');

export interface SentCall {
  method: 'invoke' | 'invokeRaw' | 'shell';
  id: string;
  name: string;
  /** The JSON text exactly as the page sent it. */
  argsJson?: string;
  bodyBase64?: string;
  headersJson?: string;
}

type Reply = [kind: string, data: string];

export interface FakeQt {
  ipc: Ipc;
  sent: SentCall[];
  /** Answers a sent call as the shell would. */
  reply(id: string, kind: string, data: string): void;
  /** Emits a backend event on the channel. */
  emit(name: string, payloadJson: string): void;
  /** Runs the QWebChannel connection callback (when it was deferred). */
  connect(): void;
  readyCalls(): number;
  /** Replies to shell commands that replace the fake backend's, by command. */
  shellReplies: Record<string, Reply>;
  /** The src of every script element the page added. */
  scripts: string[];
}

function signal<Args extends unknown[]>() {
  const handlers: ((...args: Args) => void)[] = [];
  return {
    connect: (handler: (...args: Args) => void) => void handlers.push(handler),
    fire: (...args: Args) => handlers.forEach((handler) => handler(...args)),
  };
}

export interface FakeQtOptions {
  /** Hold the channel's connection until the test calls connect(). */
  deferConnection?: boolean;
  /** What loading /qwebchannel.js does. */
  script?: 'defines QWebChannel' | 'fails' | 'defines nothing';
}

/** Installs window.qt and a QWebChannel global, then imports a fresh ipc module. */
export async function installFakeQt(options: FakeQtOptions = {}): Promise<FakeQt> {
  const { deferConnection = false, script = 'defines QWebChannel' } = options;
  const sent: SentCall[] = [];
  const reply = signal<[string, string, string]>();
  const event = signal<[string, string]>();
  const shellReplies: Record<string, Reply> = {};
  const backend = createFakeBridge({}, '1.0.1');
  let readyCalls = 0;

  function answerShell(id: string, name: string, argsJson: string): void {
    const scripted = shellReplies[name];
    if (scripted) {
      queueMicrotask(() => reply.fire(id, ...scripted));
      return;
    }
    // Whatever name the page sent: the fake answers an unknown one as the shell does.
    backend.shell(name as ShellCommand, JSON.parse(argsJson) as Record<string, unknown>).then(
      (value) => reply.fire(id, 'json', JSON.stringify(value)),
      (error: unknown) => reply.fire(id, 'error', toError(error).message),
    );
  }

  const core: QtCore = {
    invoke: (id, name, argsJson) => void sent.push({ method: 'invoke', id, name, argsJson }),
    invokeRaw: (id, name, bodyBase64, headersJson) =>
      void sent.push({ method: 'invokeRaw', id, name, bodyBase64, headersJson }),
    shell: (id, name, argsJson) => {
      sent.push({ method: 'shell', id, name, argsJson });
      answerShell(id, name, argsJson);
    },
    ready: () => void readyCalls++,
    reply: { connect: reply.connect },
    event: { connect: event.connect },
  };

  const transport = { name: 'fake transport' };
  let connect = (): void => {
    throw new Error('QWebChannel was never constructed');
  };
  const Channel = class {
    constructor(given: unknown, onConnected: (channel: { objects: Record<string, unknown> }) => void) {
      if (given !== transport) throw new Error('QWebChannel got the wrong transport');
      connect = () => onConnected({ objects: { core } });
      if (!deferConnection) connect();
    }
  };

  // Scripts are not really loaded: the fake plays the shell's qwebchannel.js.
  const scripts: string[] = [];
  vi.spyOn(document.head, 'appendChild').mockImplementation(<T extends Node>(node: T): T => {
    if (!(node instanceof HTMLScriptElement)) throw new Error('the page added something other than a script');
    scripts.push(node.getAttribute('src') ?? '');
    queueMicrotask(() => {
      if (script === 'defines QWebChannel') globalThis.QWebChannel = Channel;
      node.dispatchEvent(new Event(script === 'fails' ? 'error' : 'load'));
    });
    return node;
  });

  window.qt = { webChannelTransport: transport };
  vi.resetModules();
  const ipc: Ipc = await import('./index');
  return {
    ipc,
    sent,
    reply: reply.fire,
    emit: event.fire,
    connect: () => connect(),
    readyCalls: () => readyCalls,
    shellReplies,
    scripts,
  };
}

export function removeFakeQt(): void {
  vi.restoreAllMocks();
  delete window.qt;
  Reflect.deleteProperty(globalThis, 'QWebChannel');
  delete window.__quillmarFakeBridge;
}

/** The rejection of `promise` (failing the test when it resolves). */
export async function rejectionOf(promise: Promise<unknown>): Promise<Error> {
  const outcome = await promise.then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );
  if (!('error' in outcome)) throw new Error(`expected a rejection, got ${JSON.stringify(outcome.value)}`);
  if (!(outcome.error instanceof Error)) throw new Error(`rejected with a non-Error: ${String(outcome.error)}`);
  return outcome.error;
}
