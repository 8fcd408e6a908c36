// The native picker period: while a system file or colour dialog is open, the backend keeps the
// popover shown although the dialog has taken the focus. At most one period is under way.
import { setPickerOpen, type PickerKind } from '../ipc/commands';

export type { PickerKind };

/** A file dialog that is closed without a choice fires nothing; the window's focus coming back tells. */
const FOCUS_BACK_GRACE_MS = 500;

interface Period {
  end(chosen: boolean): void;
}

let current: Period | null = null;

/** Settles once the backend has answered; its failure is no one's business here. */
function report(open: boolean, kind?: PickerKind): Promise<void> {
  // The backend's own watchdog ends a period it never hears closed.
  return setPickerOpen(open, kind).catch(() => undefined);
}

/**
 * Reports the dialog of `element` open and, once the backend has answered, runs `open` to show
 * it. The period ends at the element's change (chosen), its cancel, or for a file dialog 500 ms
 * after the window has the focus back (dismissed); `onDismiss` runs when it ends dismissed.
 */
export function openPicker(
  element: HTMLElement,
  open: () => void,
  kind: PickerKind = 'file',
  onDismiss?: () => void,
): void {
  closePicker();
  const reported = report(true, kind);

  let timer: ReturnType<typeof setTimeout> | null = null;
  const chosen = () => period.end(true);
  const dismissed = () => period.end(false);
  const focusBack = () => {
    timer ??= setTimeout(dismissed, FOCUS_BACK_GRACE_MS);
  };

  const period: Period = {
    end(wasChosen) {
      if (current !== period) return;
      current = null;
      element.removeEventListener('change', chosen);
      element.removeEventListener('cancel', dismissed);
      window.removeEventListener('focus', focusBack);
      if (timer !== null) clearTimeout(timer);
      void report(false);
      if (!wasChosen) onDismiss?.();
    },
  };
  current = period;
  element.addEventListener('change', chosen);
  element.addEventListener('cancel', dismissed);
  if (kind === 'file') window.addEventListener('focus', focusBack);

  // The dialog takes the focus by another path than the commands: shown before the backend has
  // heard of it, its focus loss could hide the popover first.
  void reported.then(() => {
    if (current !== period) return;
    try {
      open();
    } catch {
      period.end(false);
    }
  });
}

/** Ends the period under way, if any, as dismissed. */
export function closePicker(): void {
  current?.end(false);
}
