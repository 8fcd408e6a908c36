import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { DOMWrapper, flushPromises, mount } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import SharePanel from './SharePanel.vue';
import { createFakeBridge, setBridge, sharingCommands, type FakeHandler } from '../ipc/fake';
import { useShareStore } from '../stores/share';

const LINK = 'https://discord.com/api/webhooks/123456/abc-DEF_9';

let mounted: ReturnType<typeof mount> | null = null;

function panel(handlers: Record<string, FakeHandler> = {}, { saved = false, attached = false } = {}) {
  const bridge = createFakeBridge({ ...sharingCommands(), ...handlers });
  setBridge(bridge);
  const share = useShareStore();
  share.saved = saved;
  const wrapper = mount(SharePanel, attached ? { attachTo: document.body } : {});
  mounted = wrapper;
  const invoked = () => bridge.calls.map((call) => [call.name, call.args]);
  const message = () => {
    const line = wrapper.get('.message');
    return [line.text(), line.classes('error') ? 'error' : line.classes('hint') ? 'hint' : 'unstyled'];
  };
  return { wrapper, bridge, share, invoked, message };
}

/** Types into a field without committing it (setValue would also fire change). */
async function type(field: Omit<DOMWrapper<HTMLInputElement>, 'exists'>, text: string): Promise<void> {
  field.element.value = text;
  await field.trigger('input');
}

function fails(text: string): FakeHandler {
  return () => {
    throw new Error(text);
  };
}

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  document.body.innerHTML = '';
  setBridge(null);
});

type Action = 'save' | 'remove' | 'test' | 'name';

async function act(wrapper: ReturnType<typeof mount>, action: Action): Promise<void> {
  if (action === 'save') {
    await wrapper.get('input[type="password"]').setValue(LINK);
    await wrapper.get('form').trigger('submit');
  } else if (action === 'remove') {
    await wrapper.get('[aria-label="Remove the Discord webhook"]').trigger('click');
  } else if (action === 'test') {
    await wrapper.get('[aria-label="Send a test to Discord"]').trigger('click');
  } else {
    await wrapper.get('input[type="text"]').setValue('Ada');
  }
  await flushPromises();
}

describe('SharePanel', () => {
  it.each<[string, Action, FakeHandler | null, string, 'error' | 'hint']>([
    [
      'a refused link',
      'save',
      fails('invalid'),
      'Use a Discord webhook link: https://discord.com/api/webhooks/…',
      'error',
    ],
    ['a link the keychain did not take', 'save', fails('store_failed'), "Couldn't save the webhook.", 'error'],
    ['a link save failing otherwise', 'save', fails('missing argument "link"'), "Couldn't save the webhook.", 'error'],
    ['a saved link', 'save', null, 'Webhook saved. Turn on Share beside Last roll to post your rolls.', 'hint'],
    ['a failed removal', 'remove', fails('store_failed'), "Couldn't remove the webhook.", 'error'],
    ['a removal', 'remove', null, 'Webhook removed.', 'hint'],
    ['a test sent', 'test', () => 'sent', 'Test sent. Check the channel.', 'hint'],
    ['a test that failed', 'test', () => 'failed', "Couldn't post to Discord.", 'error'],
    ['a test too soon', 'test', () => 'too_soon', 'Try again in a moment.', 'error'],
    [
      'a test to a webhook gone',
      'test',
      () => 'gone',
      'Discord no longer accepts this webhook. Save a new one, or remove it.',
      'error',
    ],
    ['a test without a webhook', 'test', () => 'no_webhook', 'Save a webhook first.', 'error'],
    ['a test call that failed', 'test', fails('task panicked'), "Couldn't post to Discord.", 'error'],
    ['a test answered otherwise', 'test', () => ({ outcome: 'sent' }), "Couldn't post to Discord.", 'error'],
    ['a refused name', 'name', fails('invalid'), 'Use 32 characters or fewer.', 'error'],
    ['a name the settings did not take', 'name', fails('store_failed'), "Couldn't save the name.", 'error'],
  ])('%s', async (_, action, handler, text, style) => {
    const command = {
      save: 'save_discord_webhook',
      remove: 'remove_discord_webhook',
      test: 'send_discord_test',
      name: 'save_discord_name',
    }[action];
    const { wrapper, message } = panel(handler ? { [command]: handler } : {}, { saved: action !== 'save' });
    await act(wrapper, action);
    expect(message()).toEqual([text, style]);
    // The backend's own words never reach the page.
    expect(wrapper.text()).not.toMatch(/store_failed|invalid|argument|panicked/);
  });

  it('keeps a refused link in its field and empties it once a link is saved', async () => {
    const { wrapper, invoked, share } = panel();
    const field = wrapper.get<HTMLInputElement>('input[type="password"]');
    expect(field.attributes()).toMatchObject({
      placeholder: 'https://discord.com/api/webhooks/…',
      autocomplete: 'off',
      autocapitalize: 'off',
      spellcheck: 'false',
    });
    await field.setValue('https://discord.com/api/webhooks/123/x?y');
    await wrapper.get('form').trigger('submit');
    await flushPromises();
    expect(field.element.value).toBe('https://discord.com/api/webhooks/123/x?y');
    expect(share.saved).toBe(false);

    await field.setValue(` ${LINK}\t`);
    await wrapper.get('[aria-label="Save the webhook link"]').trigger('submit');
    await flushPromises();
    expect(field.element.value).toBe('');
    expect(field.attributes('placeholder')).toBe('Saved. Paste a new link to replace it.');
    expect(invoked()).toEqual([
      ['save_discord_webhook', { link: 'https://discord.com/api/webhooks/123/x?y' }],
      ['save_discord_webhook', { link: ` ${LINK}\t` }],
    ]);
  });

  it('offers a test and removal only while a link is saved', async () => {
    const { wrapper, share } = panel({}, { saved: true });
    const buttons = () => wrapper.findAll('.webhook-actions button').map((b) => [b.text(), b.attributes('aria-label')]);
    expect(buttons()).toEqual([
      ['Send a test', 'Send a test to Discord'],
      ['Remove', 'Remove the Discord webhook'],
    ]);
    share.saved = false;
    await flushPromises();
    expect(buttons()).toEqual([]);
    expect(wrapper.text()).toContain(
      'Rolls are posted only while Share, beside Last roll, is on. It is off each time Quillmar starts.',
    );
  });

  it('ignores presses of "Send a test" while a test is under way', async () => {
    let answer: (word: string) => void = () => undefined;
    const { wrapper, invoked } = panel(
      { send_discord_test: () => new Promise((resolve) => (answer = resolve)) },
      { saved: true },
    );
    const button = wrapper.get('[aria-label="Send a test to Discord"]');
    expect(button.attributes('aria-disabled')).toBe('false');
    await button.trigger('click');
    await button.trigger('click');
    expect(button.attributes('aria-disabled')).toBe('true');
    answer('sent');
    await flushPromises();
    expect(button.attributes('aria-disabled')).toBe('false');
    expect(invoked().filter(([name]) => name === 'send_discord_test')).toHaveLength(1);
  });

  it('puts the focus on the link field when Remove takes itself away', async () => {
    const { wrapper } = panel({}, { saved: true, attached: true });
    const remove = wrapper.get<HTMLButtonElement>('[aria-label="Remove the Discord webhook"]');
    remove.element.focus();
    await remove.trigger('click');
    await flushPromises();
    expect(document.activeElement).toBe(wrapper.get('input[type="password"]').element);
  });

  it('saves the name when it is committed, shows it cleaned, and keeps a refused one typed', async () => {
    const { wrapper, share, invoked } = panel();
    const field = wrapper.get<HTMLInputElement>('input[type="text"]');
    expect(field.attributes('maxlength')).toBe('32');
    // Typing alone saves nothing.
    await type(field, '  Ada ');
    expect(invoked()).toEqual([]);
    await field.trigger('change');
    await flushPromises();
    expect([field.element.value, share.name]).toEqual(['Ada', 'Ada']);
    // A name the backend refuses stays as typed, for the user to shorten.
    const long = `Sir ${'x'.repeat(30)}`;
    await field.setValue(long);
    await flushPromises();
    expect([field.element.value, share.name]).toEqual([long, 'Ada']);
    expect(invoked().map(([name]) => name)).toEqual(['save_discord_name', 'save_discord_name']);
  });
});
