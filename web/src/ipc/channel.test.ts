import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeBridge, setBridge } from './fake';
import { invoke } from './index';
import { rejectionOf, removeFakeQt, type Ipc } from './fakeQt';

async function freshIpc(): Promise<Ipc> {
  vi.resetModules();
  return import('./index');
}

afterEach(removeFakeQt);

describe('finding the backend', () => {
  it('rejects every call with "no backend" outside Qt and without a fake', async () => {
    const ipc = await freshIpc();
    for (const call of [
      ipc.invoke('perf_mode'),
      ipc.invokeBytes('load_sound'),
      ipc.listen('navigate', () => {}),
      ipc.appVersion(),
    ]) {
      expect((await rejectionOf(call)).message).toBe('no backend');
    }
  });

  it('uses a fake bridge installed on the window, events included', async () => {
    const fake = createFakeBridge({ perf_mode: () => true });
    window.__quillmarFakeBridge = fake;
    const ipc = await freshIpc();
    expect(await ipc.invoke('perf_mode')).toBe(true);
    const handler = vi.fn();
    const stop = await ipc.listen('navigate', handler);
    fake.emit('navigate', 'settings');
    stop();
    fake.emit('navigate', 'diagnostics');
    expect(handler.mock.calls).toEqual([['settings']]);
    expect(fake.listening.size).toBe(0);
  });
});

describe('the fake bridge', () => {
  it('answers like the backend: unknown commands, handler errors, JSON copies', async () => {
    const reply = { values: [6, 8] };
    setBridge(
      createFakeBridge({
        roll: () => reply,
        broken: () => {
          throw new Error('invalid');
        },
        nothing: () => undefined,
      }),
    );
    const got = await invoke<{ values: number[] }>('roll');
    expect(got).toEqual(reply);
    expect(got).not.toBe(reply);
    expect(await invoke('nothing')).toBeNull();
    expect((await rejectionOf(invoke('broken'))).message).toBe('invalid');
    expect((await rejectionOf(invoke('nope'))).message).toBe('Command nope not found');
  });
});

it('turns a rejection that is not an Error into one with its text', async () => {
  setBridge({ ...createFakeBridge(), invoke: () => Promise.reject('Command nope not found') });
  expect((await rejectionOf(invoke('nope'))).message).toBe('Command nope not found');
});
