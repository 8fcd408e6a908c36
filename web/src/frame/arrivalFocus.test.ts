import { afterEach, describe, expect, it } from 'vitest';
import { createArrivalFocus } from './arrivalFocus';

// A frame whose content is replaced by hand, as the frame replaces its page and header buttons.
function frame(content: string) {
  const root = document.createElement('div');
  root.innerHTML = content;
  document.body.append(root);
  const focus = createArrivalFocus(() => root);
  return {
    root,
    focus,
    press(name: string) {
      const control = [...root.querySelectorAll<HTMLElement>('button')].find((b) => nameOf(b) === name);
      if (!control) throw new Error(`no control ${name}`);
      control.focus();
    },
    show(content: string, depth: number, wentBack = false) {
      focus.changing(depth, wentBack);
      root.innerHTML = content;
      focus.arrived();
    },
  };
}

const nameOf = (element: Element) => element.getAttribute('aria-label') ?? element.textContent;
const focused = () => (document.activeElement === document.body ? '(body)' : nameOf(document.activeElement!));

const HOME = '<button>Settings</button><button>Roll d4</button><button aria-label="Manage favorites">Manage</button>';
const FAVORITES = '<button>Back</button><button>Settings</button><p>Favorites</p>';

afterEach(() => {
  document.body.replaceChildren();
});

describe('the focus on a page change', () => {
  it('goes back to the control that left the page, and to the first control on the way in', () => {
    const view = frame(HOME);
    view.press('Manage favorites');
    view.show(FAVORITES, 1);
    expect(focused()).toBe('Back');
    view.show(HOME, 0, true);
    expect(focused()).toBe('Manage favorites');
  });

  it('takes the first control that is not disabled when the opener is not on the page shown', () => {
    const view = frame(HOME);
    view.press('Roll d4');
    view.show(FAVORITES, 1);
    view.show('<button disabled>Previous</button><button>Close</button>', 0, true);
    expect(focused()).toBe('Close');
  });

  it.each([
    ['nothing was focused', () => (document.activeElement as HTMLElement | null)?.blur()],
    [
      'the focus was outside the frame',
      () => {
        const outside = document.createElement('button');
        document.body.append(outside);
        outside.focus();
      },
    ],
  ])('stays where it is when %s', (_, place) => {
    const view = frame(HOME);
    place();
    const before = document.activeElement;
    view.show(FAVORITES, 1);
    expect(document.activeElement).toBe(before);
  });

  it('stays on a control that the change left on screen', () => {
    const view = frame(FAVORITES);
    view.press('Settings');
    const settings = document.activeElement;
    view.focus.changing(2, false);
    view.root.querySelector('p')!.textContent = 'Licenses';
    view.focus.arrived();
    expect(document.activeElement).toBe(settings);
  });

  it('forgets the openers of pages taken off the back stack', () => {
    const view = frame(HOME);
    view.press('Manage favorites');
    view.show(FAVORITES, 1);
    // The back stack is emptied (as for a link's roll), then the page is left from another control.
    view.show(HOME, 0);
    view.press('Roll d4');
    view.show(FAVORITES, 1);
    view.show(HOME, 0, true);
    expect(focused()).toBe('Roll d4');
  });
});
