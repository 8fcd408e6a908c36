import { afterEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { installFakeQt, rejectionOf, removeFakeQt, type FakeQt, type Ipc } from './fakeQt';
import { SHELL_COMMANDS } from './shellCommands';

// Bytes 0..255, encoded by an independent implementation.
const ALL_BYTES_BASE64 =
  'AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==';
const ALL_BYTES = Uint8Array.from({ length: 256 }, (_, i) => i);

const bytesOf = (buffer: ArrayBuffer): number[] => [...new Uint8Array(buffer)];

/** The id of the only sent call named `name`. */
function idOf(qt: FakeQt, name: string): string {
  const matches = qt.sent.filter((call) => call.name === name);
  expect(matches).toHaveLength(1);
  return matches[0]!.id;
}

afterEach(() => {
  vi.useRealTimers();
  removeFakeQt();
});

describe('commands over the Qt channel', () => {
  it('sends the name with the arguments as JSON object text', async () => {
    const qt = await installFakeQt();
    void qt.ipc.invoke('roll', { expression: '2d6', keep: null });
    void qt.ipc.invoke('app_info');
    void qt.ipc.invokeBytes('load_sound', { slot: 'nat20' });
    await flushPromises();
    expect(qt.sent).toEqual([
      { method: 'invoke', id: expect.any(String), name: 'roll', argsJson: '{"expression":"2d6","keep":null}' },
      { method: 'invoke', id: expect.any(String), name: 'app_info', argsJson: '{}' },
      { method: 'invoke', id: expect.any(String), name: 'load_sound', argsJson: '{"slot":"nat20"}' },
    ]);
  });

  type Call = (ipc: Ipc) => Promise<unknown>;
  const invoke: Call = (ipc) => ipc.invoke('cmd');
  const invokeBytes: Call = (ipc) => ipc.invokeBytes('cmd');
  const invokeRaw: Call = (ipc) => ipc.invokeRaw('cmd', Uint8Array.of(1));
  it.each<[string, Call, string, string, { value: unknown } | { bytes: number[] } | { error: string }]>([
    ['json object', invoke, 'json', '{"values":[6,8,6]}', { value: { values: [6, 8, 6] } }],
    ['json null', invoke, 'json', 'null', { value: null }],
    ['json to a raw-body call', invokeRaw, 'json', '"saved"', { value: 'saved' }],
    [
      'error text, unchanged',
      invoke,
      'error',
      'invalid args `{}` for command `cmd`: missing field "x"',
      {
        error: 'invalid args `{}` for command `cmd`: missing field "x"',
      },
    ],
    ['error to a bytes call', invokeBytes, 'error', 'unknown path', { error: 'unknown path' }],
    ['error to a raw-body call', invokeRaw, 'error', 'invalid', { error: 'invalid' }],
    ['bytes', invokeBytes, 'bytes', 'AAEC/w==', { bytes: [0, 1, 2, 255] }],
    ['empty bytes (no such file)', invokeBytes, 'bytes', '', { bytes: [] }],
    ['bytes where JSON was expected', invoke, 'bytes', 'AA==', { error: 'cmd replied bytes where JSON was expected' }],
    [
      'JSON where bytes were expected',
      invokeBytes,
      'json',
      'null',
      { error: 'cmd replied JSON where bytes were expected' },
    ],
    ['malformed JSON', invoke, 'json', '{"a":', { error: 'cmd replied invalid JSON: {"a":' }],
    ['malformed base64', invokeBytes, 'bytes', 'A*==', { error: 'cmd replied invalid base64' }],
    ['unknown kind', invoke, 'text', 'hi', { error: 'cmd replied with unknown kind "text"' }],
  ])('reply: %s', async (_, call, kind, data, outcome) => {
    const qt = await installFakeQt();
    const result = call(qt.ipc);
    await flushPromises();
    qt.reply(idOf(qt, 'cmd'), kind, data);
    if ('error' in outcome) {
      expect((await rejectionOf(result)).message).toBe(outcome.error);
    } else if ('bytes' in outcome) {
      const buffer = await result;
      expect(buffer).toBeInstanceOf(ArrayBuffer);
      expect(bytesOf(buffer as ArrayBuffer)).toEqual(outcome.bytes);
    } else {
      expect(await result).toEqual(outcome.value);
    }
  });

  it('matches replies to calls by id, whatever their order', async () => {
    const qt = await installFakeQt();
    const results = ['a', 'b', 'c'].map((name) => qt.ipc.invoke(name));
    await flushPromises();
    const ids = ['a', 'b', 'c'].map((name) => idOf(qt, name));
    expect(new Set(ids).size).toBe(3);

    qt.reply('no-such-id', 'json', '"stray"');
    qt.reply(ids[2]!, 'json', '"for c"');
    qt.reply(ids[0]!, 'error', 'failed a');
    qt.reply(ids[2]!, 'json', '"second answer to c"');
    qt.reply(ids[1]!, 'json', '"for b"');

    expect((await rejectionOf(results[0]!)).message).toBe('failed a');
    expect(await results[1]).toBe('for b');
    expect(await results[2]).toBe('for c');
  });

  it('holds calls until the channel connects, then connects once', async () => {
    const qt = await installFakeQt({ deferConnection: true });
    const first = qt.ipc.invoke('perf_mode');
    const second = qt.ipc.invoke('app_info');
    await flushPromises();
    expect(qt.sent).toEqual([]);
    expect(qt.readyCalls()).toBe(0);
    expect(qt.scripts).toEqual(['/qwebchannel.js']);

    qt.connect();
    await flushPromises();
    expect(qt.sent.map((call) => call.name)).toEqual(['perf_mode', 'app_info']);
    expect(qt.readyCalls()).toBe(1);

    qt.reply(idOf(qt, 'app_info'), 'json', '{"version":"1.0.1"}');
    qt.reply(idOf(qt, 'perf_mode'), 'json', 'false');
    expect(await first).toBe(false);
    expect(await second).toEqual({ version: '1.0.1' });

    void qt.ipc.invoke('later');
    await flushPromises();
    expect(qt.readyCalls()).toBe(1);
    expect(qt.scripts).toHaveLength(1);
  });

  it.each([
    ['fails', 'could not load /qwebchannel.js'],
    ['defines nothing', '/qwebchannel.js did not define QWebChannel'],
  ] as const)('rejects every call when the channel script %s', async (script, message) => {
    const qt = await installFakeQt({ script });
    expect((await rejectionOf(qt.ipc.invoke('perf_mode'))).message).toBe(message);
    expect((await rejectionOf(qt.ipc.listen('navigate', () => {}))).message).toBe(message);
  });
});

describe('raw bytes over the Qt channel', () => {
  const view = new Uint8Array(Uint8Array.of(9, 9, 1, 2, 3, 9).buffer, 2, 3);
  it.each<[string, ArrayBuffer | Uint8Array, string]>([
    ['empty', new Uint8Array(0), ''],
    ['one byte (two pads)', Uint8Array.of(0), 'AA=='],
    ['two bytes (one pad)', Uint8Array.of(0, 1), 'AAE='],
    ['three bytes (no pad)', Uint8Array.of(0, 1, 2), 'AAEC'],
    ['only the bytes of a view', view, 'AQID'],
    ['all 256 byte values', ALL_BYTES, ALL_BYTES_BASE64],
    ['an ArrayBuffer', ALL_BYTES.slice().buffer, ALL_BYTES_BASE64],
  ])('sends %s as base64 with the headers as JSON', async (_, body, base64) => {
    const qt = await installFakeQt();
    void qt.ipc.invokeRaw('save_sound', body, { slot: 'nat20' });
    await flushPromises();
    expect(qt.sent).toEqual([
      {
        method: 'invokeRaw',
        id: expect.any(String),
        name: 'save_sound',
        bodyBase64: base64,
        headersJson: '{"slot":"nat20"}',
      },
    ]);
  });

  it('decodes all 256 byte values from a bytes reply', async () => {
    const qt = await installFakeQt();
    const reply = qt.ipc.invokeBytes('load_sound', { slot: 'nat1' });
    await flushPromises();
    qt.reply(idOf(qt, 'load_sound'), 'bytes', ALL_BYTES_BASE64);
    expect(bytesOf(await reply)).toEqual([...ALL_BYTES]);
  });

  it('round-trips a body larger than one encoding chunk', async () => {
    const qt = await installFakeQt();
    const body = Uint8Array.from({ length: 70_001 }, (_, i) => (i * 7919) % 256);
    void qt.ipc.invokeRaw('save_tray_image', body);
    const reply = qt.ipc.invokeBytes('load_tray_image');
    await flushPromises();
    const sent = qt.sent.find((call) => call.name === 'save_tray_image')!;
    qt.reply(idOf(qt, 'load_tray_image'), 'bytes', sent.bodyBase64!);
    const back = new Uint8Array(await reply);
    expect(back.length).toBe(body.length);
    expect(back.findIndex((byte, i) => byte !== body[i])).toBe(-1);
  });
});

describe('events over the Qt channel', () => {
  const shellCalls = (qt: FakeQt) =>
    qt.sent.filter((call) => call.method === 'shell').map((call) => `${call.name} ${call.argsJson}`);

  it('listens with the backend for the first handler and stops after the last', async () => {
    const qt = await installFakeQt();
    const seen: string[] = [];
    const record = (tag: string) => (payload: unknown) => void seen.push(`${tag}:${JSON.stringify(payload)}`);
    const stopA1 = await qt.ipc.listen('navigate', record('a1'));
    const stopA2 = await qt.ipc.listen('navigate', record('a2'));
    const stopB = await qt.ipc.listen('pending-roll', record('b'));
    expect(shellCalls(qt)).toEqual([
      'plugin:event|listen {"event":"navigate"}',
      'plugin:event|listen {"event":"pending-roll"}',
    ]);

    qt.emit('navigate', '"settings"');
    qt.emit('pending-roll', 'null');
    qt.emit('popover-visibility', 'true');
    expect(seen).toEqual(['a1:"settings"', 'a2:"settings"', 'b:null']);

    seen.length = 0;
    stopA1();
    stopA1();
    qt.emit('navigate', '"diagnostics"');
    expect(seen).toEqual(['a2:"diagnostics"']);
    expect(shellCalls(qt)).toHaveLength(2);

    seen.length = 0;
    stopA2();
    stopB();
    qt.emit('navigate', '"settings"');
    qt.emit('pending-roll', 'null');
    expect(seen).toEqual([]);
    await flushPromises();
    expect(shellCalls(qt).slice(2)).toEqual([
      'plugin:event|unlisten {"event":"navigate"}',
      'plugin:event|unlisten {"event":"pending-roll"}',
    ]);

    await qt.ipc.listen('navigate', record('again'));
    expect(shellCalls(qt).slice(4)).toEqual(['plugin:event|listen {"event":"navigate"}']);
  });

  it('counts each listen separately, even of the same function', async () => {
    const qt = await installFakeQt();
    const handler = vi.fn();
    const stopFirst = await qt.ipc.listen('navigate', handler);
    await qt.ipc.listen('navigate', handler);
    qt.emit('navigate', '"settings"');
    expect(handler).toHaveBeenCalledTimes(2);
    stopFirst();
    qt.emit('navigate', '"settings"');
    expect(handler).toHaveBeenCalledTimes(3);
    expect(shellCalls(qt)).toEqual(['plugin:event|listen {"event":"navigate"}']);
  });

  it('does not replay an event to a later listener', async () => {
    const qt = await installFakeQt();
    await qt.ipc.listen('navigate', () => {});
    qt.emit('pending-roll', 'null');
    const late = vi.fn();
    await qt.ipc.listen('pending-roll', late);
    expect(late).not.toHaveBeenCalled();
  });

  it('rejects a listen the backend refuses and tries again on the next one', async () => {
    const qt = await installFakeQt();
    qt.shellReplies[SHELL_COMMANDS.listen] = ['error', 'event channel closed'];
    const handler = vi.fn();
    expect((await rejectionOf(qt.ipc.listen('navigate', handler))).message).toBe('event channel closed');
    qt.emit('navigate', '"settings"');
    expect(handler).not.toHaveBeenCalled();

    delete qt.shellReplies[SHELL_COMMANDS.listen];
    await qt.ipc.listen('navigate', handler);
    qt.emit('navigate', '"settings"');
    expect(handler).toHaveBeenCalledWith('settings');
    expect(shellCalls(qt)).toHaveLength(2);
  });

  it('keeps delivering past a failing handler and reports the failure', async () => {
    const qt = await installFakeQt();
    const after = vi.fn();
    await qt.ipc.listen('navigate', () => {
      throw new Error('handler broke');
    });
    await qt.ipc.listen('navigate', after);
    vi.useFakeTimers();
    qt.emit('navigate', '"settings"');
    expect(after).toHaveBeenCalledWith('settings');
    expect(() => vi.runAllTimers()).toThrow('handler broke');
  });

  it('reports an event whose payload is not JSON and delivers nothing', async () => {
    const qt = await installFakeQt();
    const handler = vi.fn();
    await qt.ipc.listen('navigate', handler);
    vi.useFakeTimers();
    qt.emit('navigate', '{oops');
    expect(handler).not.toHaveBeenCalled();
    expect(() => vi.runAllTimers()).toThrow('event navigate carried invalid JSON: {oops');
  });
});

describe('shell commands over the Qt channel', () => {
  it.each<[string, (ipc: Ipc) => Promise<unknown>, string, unknown]>([
    [
      'writeClipboardText',
      (ipc) => ipc.writeClipboardText('d20 → 17'),
      'plugin:clipboard-manager|write_text {"text":"d20 → 17"}',
      undefined,
    ],
    [
      'openUrl',
      (ipc) => ipc.openUrl('https://example.com/a?b=c'),
      'plugin:opener|open_url {"url":"https://example.com/a?b=c"}',
      undefined,
    ],
    ['appVersion', (ipc) => ipc.appVersion(), 'plugin:app|version {}', '1.0.1'],
  ])('%s', async (_, call, sent, value) => {
    const qt = await installFakeQt();
    expect(await call(qt.ipc)).toBe(value);
    expect(qt.sent.map((c) => `${c.method} ${c.name} ${c.argsJson}`)).toEqual([`shell ${sent}`]);
  });

  it.each([
    ['an error', ['error', 'no version'], 'no version'],
    ['a non-text', ['json', '42'], 'plugin:app|version replied 42, not a text'],
  ] as const)('appVersion rejects %s', async (_, reply, message) => {
    const qt = await installFakeQt();
    qt.shellReplies[SHELL_COMMANDS.appVersion] = [...reply];
    expect((await rejectionOf(qt.ipc.appVersion())).message).toBe(message);
  });
});
