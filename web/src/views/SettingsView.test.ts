import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises, mount } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import SettingsView from './SettingsView.vue';
import { createFakeBridge, setBridge, sharingCommands } from '../ipc/fake';
import { useShareStore } from '../stores/share';

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => setBridge(null));

describe('SettingsView', () => {
  it('asks for the sharing status on arrival with a quiet message line, and saves the name on leaving', async () => {
    const bridge = createFakeBridge({
      ...sharingCommands(),
      discord_status: () => ({ saved: true, sharing: true, name: 'Ada' }),
    });
    setBridge(bridge);
    const share = useShareStore();
    share.say('Webhook removed.', 'information');
    const page = mount(SettingsView);
    await flushPromises();
    expect(page.get('.share-panel .message').text()).toBe('');
    expect(page.get<HTMLInputElement>('input[type="text"]').element.value).toBe('Ada');
    expect(page.find('[aria-label="Send a test to Discord"]').exists()).toBe(true);

    share.nameDraft = 'Bea';
    page.unmount();
    await flushPromises();
    expect(bridge.calls.map((call) => [call.name, call.args])).toEqual([
      ['discord_status', {}],
      ['save_discord_name', { name: 'Bea' }],
    ]);
    expect(share.name).toBe('Bea');
  });
});
