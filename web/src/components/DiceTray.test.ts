import { describe, expect, it, vi } from 'vitest';
import { mount } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { DICE_SCENE } from '../frame/provided';
import { useAppearanceStore } from '../stores/appearance';
import { useDiceStore } from '../stores/dice';
import DiceTray from './DiceTray.vue';

function setup() {
  const pinia = createPinia();
  setActivePinia(pinia);
  const parking = document.createElement('div');
  const host = document.createElement('div');
  parking.append(host);
  const controller = { attached: vi.fn(), setVisible: vi.fn(), warm: vi.fn(), dispose: vi.fn() };
  const wrapper = mount(DiceTray, {
    global: { plugins: [pinia], provide: { [DICE_SCENE as symbol]: { host, parking, controller } } },
  });
  return { wrapper, host, parking, controller };
}

const pieces = (count: number) =>
  Array.from({ length: count }, () => ({ faces: 6, value: 1, dimmed: false, part: null }));

describe('DiceTray', () => {
  it('borrows the scene host while shown and gives it back to the parking place', () => {
    const { wrapper, host, parking, controller } = setup();
    expect(host.parentElement).toBe(wrapper.get('.scene-slot').element);
    expect(controller.attached).toHaveBeenCalledTimes(1);
    wrapper.unmount();
    expect(host.parentElement).toBe(parking);
  });

  it.each<[number, string, string | null]>([
    [3, '133px', null],
    [4, '172px', null],
    [25, '220px', '+5 dice'],
  ])('with %i dice is %s high and labels %s', async (count, height, label) => {
    const { wrapper } = setup();
    const dice = useDiceStore();
    dice.hydrate(true, false);
    dice.plan = { pieces: pieces(Math.min(count, 20)), more: Math.max(0, count - 20), seed: 1 };
    dice.trayState = 'rolling';
    await wrapper.vm.$nextTick();
    const tray = wrapper.get('.dice-tray');
    expect(tray.attributes('style')).toContain(`height: ${height}`);
    expect(tray.attributes('aria-hidden')).toBe('true');
    expect(tray.attributes('data-tray-state')).toBe('rolling');
    expect(wrapper.find('.more-dice').exists() ? wrapper.get('.more-dice').text() : null).toBe(label);
  });

  it('lays the tray picture under a shade, or the felt of a tray colour', async () => {
    const { wrapper } = setup();
    const appearance = useAppearanceStore();
    const tray = () => wrapper.get('.dice-tray');
    expect(tray().attributes('style')).not.toContain('--tray-felt');
    appearance.trayColor = 'green-felt';
    await wrapper.vm.$nextTick();
    expect((tray().element as HTMLElement).style.getPropertyValue('--tray-felt')).toContain('#355c47, #193b29 76%');
    appearance.trayImageUrl = 'data:image/jpeg;base64,AAAA';
    await wrapper.vm.$nextTick();
    expect(tray().classes()).toContain('pictured');
    expect(tray().attributes('style')).not.toContain('--tray-felt');
  });
});
