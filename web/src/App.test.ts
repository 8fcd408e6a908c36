import { afterEach, describe, expect, it } from 'vitest';
import { flushPromises, mount } from '@vue/test-utils';
import { createPinia } from 'pinia';
import App from './App.vue';
import { createFakeBridge, setBridge, type FakeHandler } from './ipc/fake';

const APP_INFO = { version: '1.0.1', distribution: 'direct-mac', updater: 'production', updatesSupported: true };

function start(handlers: Record<string, FakeHandler>) {
  const bridge = createFakeBridge(handlers);
  setBridge(bridge);
  const wrapper = mount(App, { global: { plugins: [createPinia()] } });
  const invoked = () => bridge.calls.filter((call) => call.kind === 'invoke').map((call) => call.name);
  return { wrapper, invoked };
}

afterEach(() => setBridge(null));

describe('App', () => {
  it('asks perf_mode, and only once it has answered, app_info', async () => {
    let answerPerfMode = (_: boolean): void => {};
    const { wrapper, invoked } = start({
      perf_mode: () => new Promise<boolean>((resolve) => (answerPerfMode = resolve)),
      app_info: () => APP_INFO,
    });
    await flushPromises();
    expect(invoked()).toEqual(['perf_mode']);
    expect(wrapper.get('h1').text()).toBe('Quillmar');

    answerPerfMode(false);
    await flushPromises();
    expect(invoked()).toEqual(['perf_mode', 'app_info']);
    expect(wrapper.get('.version').text()).toBe('v1.0.1');
  });

  it.each<[string, Record<string, FakeHandler>, string | null]>([
    ['perf_mode fails: the start goes on', { perf_mode: () => { throw new Error('x'); }, app_info: () => APP_INFO }, 'v1.0.1'],
    ['app_info fails', { perf_mode: () => false, app_info: () => { throw new Error('x'); } }, null],
    ['app_info has no version text', { perf_mode: () => false, app_info: () => ({ version: 7 }) }, null],
  ])('%s', async (_, handlers, shown) => {
    const { wrapper, invoked } = start(handlers);
    await flushPromises();
    expect(invoked()).toEqual(['perf_mode', 'app_info']);
    const version = wrapper.find('.version');
    expect(version.exists() ? version.text() : null).toBe(shown);
  });
});
