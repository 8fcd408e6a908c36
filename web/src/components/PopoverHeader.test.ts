import { describe, expect, it } from 'vitest';
import { mount } from '@vue/test-utils';
import PopoverHeader from './PopoverHeader.vue';

describe('PopoverHeader', () => {
  it('shows the d20 on the home page, and no settings button on the settings page', () => {
    const home = mount(PopoverHeader, { props: { title: 'Quillmar', canGoBack: false, showSettings: true } });
    expect(home.get('h1').text()).toBe('Quillmar');
    expect(home.find('[aria-label="Back"]').exists()).toBe(false);
    expect(home.get('svg').attributes('height')).toBe('26');
    const settings = mount(PopoverHeader, { props: { title: 'Settings', canGoBack: true, showSettings: false } });
    expect(settings.findAll('button').map((b) => b.attributes('aria-label'))).toEqual(['Back', 'Close Quillmar']);
  });

  it('emits back, settings and close', async () => {
    const header = mount(PopoverHeader, { props: { title: 'Favorites', canGoBack: true, showSettings: true } });
    for (const label of ['Back', 'Settings', 'Close Quillmar'])
      await header.get(`[aria-label="${label}"]`).trigger('click');
    expect(Object.keys(header.emitted())).toEqual(expect.arrayContaining(['back', 'settings', 'close']));
    expect([header.emitted('back'), header.emitted('settings'), header.emitted('close')].map((e) => e?.length)).toEqual(
      [1, 1, 1],
    );
  });
});
