// Asks the backend for a popover size that fits the frame's content; only the newest request
// counts, whatever order the replies come back in.
import type { GrantedSize } from '../ipc/commands';

export const WIDTHS = { compact: 414, medium: 562, large: 720 } as const;
export const MAX_HEIGHT = 800;

export interface SizeRequesterDeps {
  /** Asks for the window size; resolves with the granted size, null for an unreadable reply. */
  request(width: number, height: number): Promise<GrantedSize | null>;
  /** The frame's content height in whole pixels, 0 while it is not laid out. */
  contentHeight(): number;
  /** The window's inner width now. */
  innerWidth(): number;
  /** Resolves at the next animation frame. */
  nextFrame(): Promise<void>;
  /** Called with the granted height of the newest request. */
  onCap(height: number): void;
}

export interface SizeRequester {
  readonly width: number;
  /** Called on every resize notification of the frame or the page. */
  measured(): void;
  /** Changes the width tier; completes when the window has it or the request failed. */
  setWidth(width: number): Promise<void>;
}

export function createSizeRequester(deps: SizeRequesterDeps): SizeRequester {
  let width: number = WIDTHS.compact;
  let lastSeen: number | null = null;
  let lastRequested: number | null = null;
  let newest = 0;
  let widthChange: Promise<void> = Promise.resolve();

  /** Resolves with the granted size, or null when the request failed. */
  async function send(w: number, height: number): Promise<GrantedSize | null> {
    const id = ++newest;
    lastRequested = height;
    let granted: GrantedSize | null;
    try {
      granted = await deps.request(w, height);
    } catch {
      granted = null;
    }
    if (id === newest) {
      if (granted) deps.onCap(granted.height);
      // Forgotten, so that the next measurement is sent again even when equal.
      else lastRequested = null;
    }
    return granted;
  }

  function measured(): void {
    const height = deps.contentHeight();
    if (height === lastSeen) return;
    lastSeen = height;
    const wanted = Math.min(height, MAX_HEIGHT);
    if (wanted <= 0 || wanted === lastRequested) return;
    void send(width, wanted);
  }

  function setWidth(w: number): Promise<void> {
    if (w === width) return widthChange;
    const previous = width;
    width = w;
    const height = lastRequested ?? Math.min(deps.contentHeight(), MAX_HEIGHT);
    if (height <= 0) {
      widthChange = Promise.resolve();
      return widthChange;
    }
    widthChange = (async () => {
      const granted = await send(w, height);
      if (!granted) {
        if (width === w) width = previous;
        return;
      }
      // Let the caller measure the new layout, not the old one.
      for (let frame = 0; frame < 3 && deps.innerWidth() !== granted.width; frame++) {
        await deps.nextFrame();
      }
    })();
    return widthChange;
  }

  return {
    get width() {
      return width;
    },
    measured,
    setWidth,
  };
}
