import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises, mount } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import UpdatesPanel from './UpdatesPanel.vue';
import { createFakeBridge, setBridge, updateCommands, type UpdateScript } from '../ipc/fake';
import { useUpdatesStore, type UpdateState } from '../stores/updates';

let mounted: ReturnType<typeof mount> | null = null;

function panel(script: Partial<UpdateScript> = {}) {
  const fake = updateCommands(script);
  const bridge = createFakeBridge(fake.handlers);
  setBridge(bridge);
  const updates = useUpdatesStore();
  updates.supported = true;
  const wrapper = mount(UpdatesPanel);
  mounted = wrapper;
  const button = () => wrapper.get('button');
  /** The line as read on screen, the status's style, and the button's disabled mark. */
  const shown = () => {
    const status = wrapper.find('.update-status');
    return {
      line: wrapper.get('.update-line').text(),
      error: status.exists() && status.classes('error'),
      disabled: button().attributes('aria-disabled'),
    };
  };
  const invoked = () => bridge.calls.map((call) => call.name);
  return { wrapper, updates, fake, button, shown, invoked };
}

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  setBridge(null);
});

describe('UpdatesPanel', () => {
  it.each<[UpdateState, string, boolean, string]>([
    ['idle', 'Check for updates', false, 'false'],
    ['checking', 'Checking…', false, 'true'],
    ['available', '1.0.2 available · Install and restart', false, 'false'],
    ['up_to_date', 'Up to date · Check for updates', false, 'false'],
    ['failed', "Couldn't check for updates. Try again later. Check for updates", true, 'false'],
    ['installing', 'Installing…', false, 'true'],
    [
      'install_failed',
      "Couldn't install the update. Try again, or download Quillmar again from quillmar.app. Check for updates",
      true,
      'false',
    ],
    ['restart_needed', 'Update installed. Quit and reopen Quillmar to finish. Check for updates', false, 'true'],
  ])('in %s reads "%s"', async (state, line, error, disabled) => {
    const { updates, shown, wrapper } = panel();
    updates.state = state;
    updates.version = '1.0.2';
    await flushPromises();
    expect(shown()).toEqual({ line, error, disabled });
    // The separator is for the eye only.
    for (const separator of wrapper.findAll('.separator')) expect(separator.attributes('aria-hidden')).toBe('true');
  });

  it('shows nothing while the build cannot update itself', async () => {
    const { updates, wrapper } = panel();
    updates.supported = false;
    await flushPromises();
    expect(wrapper.find('section').exists()).toBe(false);
  });

  it('checks, installs and restarts from its button, announcing each step', async () => {
    const { button, shown, invoked, wrapper, fake } = panel({ check: { available: '1.0.2' }, install: 'ok' });
    const region = () => wrapper.get('[aria-live="polite"]');
    expect(region().attributes('aria-atomic')).toBe('true');
    await button().trigger('click');
    await flushPromises();
    expect([shown().line, region().text()]).toEqual(['1.0.2 available · Install and restart', '1.0.2 available']);
    await button().trigger('click');
    await flushPromises();
    expect([shown(), region().text()]).toEqual([
      { line: 'Installing…', error: false, disabled: 'true' },
      'Installing…',
    ]);
    expect([invoked(), fake.restarts]).toEqual([['check_for_update', 'install_update', 'restart_for_update'], 1]);
  });

  it('turns the automatic check into the user’s when pressed while that check waits', async () => {
    let answerDue: (due: boolean) => void = () => undefined;
    const fake = updateCommands({ check: 'up_to_date' });
    const bridge = createFakeBridge({
      ...fake.handlers,
      update_check_due: () => new Promise<boolean>((resolve) => (answerDue = resolve)),
    });
    setBridge(bridge);
    const updates = useUpdatesStore();
    updates.supported = true;
    const wrapper = mount(UpdatesPanel);
    mounted = wrapper;
    const automatic = updates.check(false);
    await flushPromises();
    expect(wrapper.get('button').text()).toBe('Check for updates');
    await wrapper.get('button').trigger('click');
    expect(wrapper.get('button').text()).toBe('Checking…');
    answerDue(false);
    await automatic;
    await flushPromises();
    expect([wrapper.get('.update-line').text(), updates.announcement]).toEqual([
      'Up to date · Check for updates',
      'Up to date',
    ]);
    expect(bridge.calls.map((call) => call.name)).toEqual(['update_check_due', 'check_for_update']);
  });

  it('does nothing when pressed while marked disabled', async () => {
    const { updates, button, invoked } = panel({ check: 'up_to_date' });
    for (const state of ['checking', 'installing', 'restart_needed'] as const) {
      updates.state = state;
      await flushPromises();
      await button().trigger('click');
      await flushPromises();
      expect(updates.state).toBe(state);
    }
    expect(invoked()).toEqual([]);
  });

  it('ends at the restart-needed message, disabled, when the restart fails', async () => {
    const { button, shown, updates } = panel({ check: { available: '1.0.2' }, install: 'ok', restart: 'failed' });
    await button().trigger('click');
    await flushPromises();
    await button().trigger('click');
    await flushPromises();
    expect(shown()).toEqual({
      line: 'Update installed. Quit and reopen Quillmar to finish. Check for updates',
      error: false,
      disabled: 'true',
    });
    expect(updates.announcement).toBe('Update installed. Quit and reopen Quillmar to finish.');
  });

  it('clears the last announcement when it is shown again', async () => {
    setBridge(createFakeBridge({}));
    const updates = useUpdatesStore();
    updates.announcement = 'Up to date';
    mounted = mount(UpdatesPanel);
    expect(updates.announcement).toBe('');
  });
});
