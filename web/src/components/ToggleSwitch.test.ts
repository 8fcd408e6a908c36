import { describe, expect, it } from 'vitest';
import { mount } from '@vue/test-utils';
import ToggleSwitch from './ToggleSwitch.vue';

describe('ToggleSwitch', () => {
  it.each([
    [true, 'On', false],
    [false, 'Off', true],
  ])('checked=%s is a switch showing %s and asking for %s', async (checked, word, wanted) => {
    const toggle = mount(ToggleSwitch, { props: { checked, labelledby: 'label', describedby: 'note' } });
    const button = toggle.get('button');
    expect(button.attributes()).toMatchObject({
      role: 'switch',
      'aria-checked': String(checked),
      'aria-labelledby': 'label',
      'aria-describedby': 'note',
    });
    const shown = toggle.get('.state');
    expect([shown.text(), shown.attributes('aria-hidden')]).toEqual([word, 'true']);
    await button.trigger('click');
    expect(toggle.emitted('change')).toEqual([[wanted]]);
  });

  it('does nothing while disabled', async () => {
    const toggle = mount(ToggleSwitch, { props: { checked: true, disabled: true } });
    expect(toggle.get('button').attributes('disabled')).toBeDefined();
    await toggle.get('button').trigger('click');
    expect(toggle.emitted('change')).toBeUndefined();
  });
});
