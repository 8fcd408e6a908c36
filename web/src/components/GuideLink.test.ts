import { afterEach, describe, expect, it } from 'vitest';
import { flushPromises, mount } from '@vue/test-utils';
import GuideLink from './GuideLink.vue';
import { createFakeBridge, setBridge } from '../ipc/fake';

afterEach(() => setBridge(null));

describe('GuideLink', () => {
  it.each([
    ['notation', 'Dice notation', 'https://quillmar.app/guides/#dice-notation'],
    ['overview', 'Help & Guides', 'https://quillmar.app/guides/'],
  ])('the %s topic opens its page in the browser', async (topic, words, address) => {
    const bridge = createFakeBridge();
    setBridge(bridge);
    const link = mount(GuideLink, { props: { topic } });
    const button = link.get('button');
    expect([button.text(), button.attributes('aria-label')]).toEqual([`${words} ↗`, `${words}, opens in your browser`]);
    await button.trigger('click');
    await flushPromises();
    expect(bridge.calls.map((c) => [c.name, c.args])).toEqual([['plugin:opener|open_url', { url: address }]]);
  });

  it('says where help is when opening fails, until the next press', async () => {
    let fail = true;
    setBridge(
      createFakeBridge({
        'plugin:opener|open_url': () => {
          if (fail) throw new Error('not allowed');
          return null;
        },
      }),
    );
    const link = mount(GuideLink, { props: { topic: 'notation' } });
    await link.get('button').trigger('click');
    await flushPromises();
    expect(link.get('[role="status"]').text()).toBe("Couldn't open help. Visit quillmar.app/guides/.");
    fail = false;
    await link.get('button').trigger('click');
    await flushPromises();
    expect(link.get('[role="status"]').text()).toBe('');
  });
});
