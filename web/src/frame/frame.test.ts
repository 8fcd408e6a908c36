import { describe, expect, it } from 'vitest';
import { detectPlatform, markPlatform } from './platform';
import { FILES_RESET, LINK_NOT_UNDERSTOOD, LOAD_FAILED, statusText, UNSAVED_CHANGE } from './statusLine';
import { takeFirstRun } from './firstRun';

describe('platform', () => {
  it.each([
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 13_0) AppleWebKit/605.1.15', 'mac'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36', 'windows'],
    [
      'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) QtWebEngine/6.4.2 Chrome/102.0.5005.177 Safari/537.36',
      'linux',
    ],
    ['Mozilla/5.0 (X11; FreeBSD amd64)', null],
  ])('%s is %s', (agent, platform) => {
    expect(detectPlatform(agent)).toBe(platform);
    const root = document.createElement('html');
    root.dataset['platform'] = 'stale';
    markPlatform(root, agent);
    expect(root.getAttribute('data-platform')).toBe(platform);
  });
});

describe('statusText', () => {
  const none = { saveFailed: false, loadFailed: false, filesReset: false, linkNotUnderstood: false, shareNotice: '' };
  it('is empty when nothing is wrong', () => expect(statusText(none)).toBe(''));
  it('joins its parts in order, load failure taking the place of reset files', () => {
    expect(
      statusText({ saveFailed: true, loadFailed: true, filesReset: true, linkNotUnderstood: true, shareNotice: 'N.' }),
    ).toBe(`${UNSAVED_CHANGE} ${LOAD_FAILED} ${LINK_NOT_UNDERSTOOD} N.`);
    expect(statusText({ ...none, filesReset: true, shareNotice: 'N.' })).toBe(`${FILES_RESET} N.`);
  });
});

describe('takeFirstRun', () => {
  function memoryStorage(): Storage {
    const items = new Map<string, string>();
    return {
      get length() {
        return items.size;
      },
      clear: () => items.clear(),
      getItem: (key) => items.get(key) ?? null,
      key: (index) => [...items.keys()][index] ?? null,
      removeItem: (key) => void items.delete(key),
      setItem: (key, value) => void items.set(key, value),
    };
  }

  it('is true once per storage', () => {
    const storage = memoryStorage();
    expect(takeFirstRun(() => storage)).toBe(true);
    expect(takeFirstRun(() => storage)).toBe(false);
    expect(takeFirstRun(() => memoryStorage())).toBe(true);
  });

  it('is false when the storage cannot be used', () => {
    expect(
      takeFirstRun(() => {
        throw new Error('SecurityError');
      }),
    ).toBe(false);
    const full = memoryStorage();
    full.setItem = () => {
      throw new Error('QuotaExceededError');
    };
    expect(takeFirstRun(() => full)).toBe(false);
  });
});
