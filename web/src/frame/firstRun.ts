// Whether this is the interface's first start on this computer. The web view keeps its
// local storage in a persistent profile, so a marker there outlives the run.

const MARKER = 'quillmar.started';

/**
 * True only the first time it is asked on this computer; leaves the marker behind. When the
 * storage cannot be used, the answer is false, so that a first-run note never shows every run.
 */
export function takeFirstRun(storage: () => Storage): boolean {
  try {
    const store = storage();
    if (store.getItem(MARKER) !== null) return false;
    store.setItem(MARKER, '1');
    return true;
  } catch {
    return false;
  }
}
