// Test support: what the backend answers to load_state on a first run, from the fixture that the
// backend's own tests check against the real backend (testdata/first-run.json).
import fixtureText from '../../../testdata/first-run.json?raw';

interface FirstRun {
  loadState: Record<string, unknown> & { favorites: Record<string, unknown>[] };
}

const fixture = JSON.parse(fixtureText) as FirstRun;

/** The seeded favourites. */
export const SEEDED = fixture.loadState.favorites;

/** The first run's load_state reply, with `overrides` in place of its keys. */
export function firstRunLoadState(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return { ...(structuredClone(fixture.loadState) as Record<string, unknown>), ...overrides };
}
