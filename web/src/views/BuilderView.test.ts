import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import BuilderView from './BuilderView.vue';
import { createFakeBridge, favoriteCommands, setBridge, type FakeBridge } from '../ipc/fake';
import { useBuilderStore } from '../stores/builder';
import { useFavoritesStore, type Favorite } from '../stores/favorites';
import { useSessionStore } from '../stores/session';

const dice = vi.hoisted(() => ({ faces: [] as number[] }));
vi.mock('../roll/dieSource', async (importOriginal) => {
  const real = await importOriginal<typeof import('../roll/dieSource')>();
  const source = real.createDieSource(() => (dice.faces.shift() ?? 1) - 1);
  return { ...real, defaultDieSource: () => source };
});

const ATTACK: Favorite = { id: 'atk', name: 'Attack', expression: '1d20+5', mode: 'advantage', damage: '1d8' };

let wrapper: VueWrapper | null = null;
let bridge: FakeBridge;

async function page(): Promise<VueWrapper> {
  wrapper = mount(BuilderView, { attachTo: document.body });
  await flushPromises();
  return wrapper;
}

const button = (view: VueWrapper, label: string) => view.get(`button[aria-label="${label}"]`);
const byText = (view: VueWrapper, text: string) => view.findAll('button').find((b) => b.text() === text)!;
const expression = (view: VueWrapper) => view.get('#builder-expression');
const message = (view: VueWrapper) => view.get('#builder-message').text();

beforeEach(() => {
  setActivePinia(createPinia());
  bridge = createFakeBridge(favoriteCommands());
  setBridge(bridge);
  dice.faces.length = 0;
  // The builder is entered from the home page.
  useSessionStore().go('builder');
});

afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  setBridge(null);
});

describe('composing a roll', () => {
  it('die buttons, counters and the modifier edit the expression', async () => {
    const view = await page();
    expect(document.activeElement).toBe(expression(view).element);
    await button(view, 'Add d6').trigger('click');
    await button(view, 'Add d6').trigger('click');
    await button(view, 'Add d20').trigger('click');
    await button(view, 'Decrease modifier').trigger('click');
    expect((expression(view).element as HTMLInputElement).value).toBe('2d6+1d20-1');
    expect(view.get('output[aria-label="Modifier value"]').text()).toBe('−1');
    expect(view.get('[role="group"][aria-label="Dice quantities"]').text()).toMatch(/2d6.*1d20/);
    expect(button(view, 'Add d6').classes()).toContain('is-selected');
    expect(button(view, 'Add d4').classes()).not.toContain('is-selected');
    await button(view, 'Remove one d20').trigger('click');
    await button(view, 'Increase modifier').trigger('click');
    expect(useBuilderStore().text).toBe('2d6');
    expect(view.get('output').text()).toBe('+0');
    expect(view.find('button[aria-label="Add one d20"]').exists()).toBe(false);
  });

  it('tells what is wrong as the user types; a failed button edit shows its message', async () => {
    const view = await page();
    await expression(view).setValue('2d6+');
    expect(message(view)).toBe('Use dice and whole numbers, for example 4d6dl1+2.');
    expect(expression(view).attributes('aria-invalid')).toBe('true');
    await expression(view).setValue('100d4');
    expect(message(view)).toBe('');
    await button(view, 'Add d6').trigger('click');
    expect(view.get('[role="alert"]').text()).toBe('Roll up to 100 dice at once.');
  });

  it('offers advantage and disadvantage only for a single d20', async () => {
    const view = await page();
    const advantage = byText(view, 'Advantage');
    expect(advantage.attributes('disabled')).toBeDefined();
    await expression(view).setValue('1d20+3');
    await advantage.trigger('click');
    expect([advantage.attributes('aria-pressed'), byText(view, 'Normal').attributes('aria-pressed')]).toEqual([
      'true',
      'false',
    ]);
    await expression(view).setValue('2d20+3');
    expect(useBuilderStore().mode).toBe('normal');
    expect(byText(view, 'Disadvantage').attributes('disabled')).toBeDefined();
  });

  it('Clear empties the text, the label and the mode', async () => {
    const view = await page();
    await expression(view).setValue('1d20');
    await byText(view, 'Advantage').trigger('click');
    await view.get('#builder-label').setValue('Stealth');
    await byText(view, 'Clear').trigger('click');
    const builder = useBuilderStore();
    expect([builder.text, builder.label, builder.mode]).toEqual(['', '', 'normal']);
  });
});

describe('rolling', () => {
  it('rolls, remembers and saves the roll, and goes home keeping the text', async () => {
    const view = await page();
    await expression(view).setValue('1d20+2');
    await byText(view, 'Advantage').trigger('click');
    await view.get('#builder-label').setValue('  Sneak ');
    dice.faces.push(4, 17);
    await view.get('form').trigger('submit');
    await flushPromises();
    const session = useSessionStore();
    expect(session.last?.total).toBe(19);
    expect([session.view, session.history]).toEqual(['quick', []]);
    const roll = { name: 'Sneak', expression: '1d20+2', mode: 'advantage' };
    expect(useBuilderStore().lastCustom).toEqual(roll);
    expect(bridge.calls.map((c) => [c.name, c.args])).toEqual([['save_last_custom', { roll }]]);
    expect(useBuilderStore().text).toBe('1d20+2');
  });

  it('an invalid roll shows its message and stays', async () => {
    const view = await page();
    await view.get('form').trigger('submit');
    await flushPromises();
    expect(view.get('[role="alert"]').text()).toBe('Enter a dice expression, for example 2d6+3.');
    expect(useSessionStore().view).toBe('builder');
    expect(bridge.calls).toEqual([]);
  });
});

describe('the favourite form on the builder', () => {
  it('adding: saving returns to the page that started it with the new id', async () => {
    const builder = useBuilderStore();
    builder.startAdd();
    const view = await page();
    expect(document.activeElement).toBe(expression(view).element);
    expect(view.find('.roll').exists()).toBe(false);
    await expression(view).setValue('1d20+4');
    await view.get('#favorite-name').setValue('Athletics');
    await view.get('form').trigger('submit');
    const saved = useFavoritesStore().items[useFavoritesStore().items.length - 1]!;
    expect(saved.name).toBe('Athletics');
    expect(builder.addReturn).toEqual({ saved: saved.id });
    expect([builder.adding, builder.text]).toEqual([false, '']);
    expect(useSessionStore().view).toBe('quick');
  });

  it('adding: a form problem shows in the error line; cancel returns "cancelled"', async () => {
    const builder = useBuilderStore();
    builder.startAdd();
    const view = await page();
    await expression(view).setValue('1d20');
    await view.get('form').trigger('submit');
    expect(view.get('[role="alert"]').text()).toBe('Give this favorite a name.');
    await byText(view, 'Cancel').trigger('click');
    expect(builder.addReturn).toBe('cancelled');
    expect(useSessionStore().returnedFrom).toBe('builder');
  });

  it('editing: the form starts focused on the name and saves changes', async () => {
    useFavoritesStore().hydrate([ATTACK], []);
    useBuilderStore().startEdit(ATTACK);
    const view = await page();
    expect(document.activeElement).toBe(view.get('#favorite-name').element);
    expect(byText(view, 'Advantage').attributes('aria-pressed')).toBe('true');
    expect(byText(view, 'Save changes').attributes('type')).toBe('submit');
    await view.get('form').trigger('submit');
    expect(useFavoritesStore().items).toEqual([ATTACK]);
    expect(useBuilderStore().editingId).toBeNull();
  });

  it('a plain custom roll: the form opens and cancel just closes it', async () => {
    const view = await page();
    await expression(view).setValue('3d6');
    await byText(view, 'Save as favorite').trigger('click');
    expect(useSessionStore().favoriteFormOpen).toBe(true);
    expect(document.activeElement).toBe(view.get('#favorite-name').element);
    await view.get('form').trigger('submit');
    expect(message(view)).toBe('Give this favorite a name.');
    await byText(view, 'Cancel').trigger('click');
    await flushPromises();
    expect([useSessionStore().view, useSessionStore().favoriteFormOpen, message(view)]).toEqual(['builder', false, '']);
    expect(document.activeElement).toBe(byText(view, 'Save as favorite').element);
    expect(useBuilderStore().text).toBe('3d6');
  });

  it('leaving while adding abandons the favourite: no add result', async () => {
    const builder = useBuilderStore();
    builder.startAdd();
    const view = await page();
    await expression(view).setValue('1d20');
    view.unmount();
    wrapper = null;
    expect([builder.adding, builder.text, builder.addReturn]).toEqual([false, '', null]);
  });
});
