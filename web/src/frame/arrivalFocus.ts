// Where the focus goes when a page change takes the focused control off the screen: going back,
// to the control that opened the page being left; otherwise, or when that control is not found,
// to the frame's first control. A page with an arrival rule of its own moves it after this.

const CONTROLS = 'button, a[href], input, select, textarea, [tabindex]:not([tabindex="-1"])';

/** The name a control is found again by on a page made anew: its label, else its text. */
export function controlName(element: Element): string {
  return element.getAttribute('aria-label') ?? element.textContent?.trim() ?? '';
}

/** True when nothing is focused, which in a browser is the body, or the focused element is gone. */
export function focusLost(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body || !active.isConnected;
}

export interface ArrivalFocus {
  /** Called as the page changes, while the page being left is still on screen. */
  changing(depth: number, wentBack: boolean): void;
  /** Called once the new page is on screen. */
  arrived(): void;
}

/** `frame` is the element holding the header and the page. */
export function createArrivalFocus(frame: () => HTMLElement | null): ArrivalFocus {
  /** For each page on the back stack, the name of the control that was focused when it was left. */
  const openers: (string | null)[] = [];
  /** Set when a change began with the focus on a control of the frame. */
  let pending: { opener: string | null } | null = null;

  return {
    changing(depth, wentBack) {
      const root = frame();
      const active = document.activeElement;
      const focused = root !== null && active !== null && active !== root && root.contains(active) ? active : null;
      const opener = wentBack ? (openers[depth] ?? null) : null;
      openers.length = Math.min(openers.length, depth);
      while (openers.length < depth - 1) openers.push(null);
      if (openers.length < depth) openers.push(focused ? controlName(focused) : null);
      if (pending) pending.opener = opener;
      else if (focused) pending = { opener };
    },
    arrived() {
      const change = pending;
      pending = null;
      const root = frame();
      if (!change || !root || !focusLost()) return;
      const controls = [...root.querySelectorAll<HTMLElement>(CONTROLS)].filter(
        (control) => !control.matches(':disabled'),
      );
      const opener =
        change.opener === null ? undefined : controls.find((control) => controlName(control) === change.opener);
      (opener ?? controls[0])?.focus();
    },
  };
}
