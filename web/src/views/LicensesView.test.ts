import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import LicensesView from './LicensesView.vue';
import { createFakeBridge, setBridge } from '../ipc/fake';
import { loadLicenseList, type LicenseList } from '../licenses/licenseList';

vi.mock('../licenses/licenseList', async (original) => ({
  ...(await original<typeof import('../licenses/licenseList')>()),
  loadLicenseList: vi.fn(),
}));
const load = vi.mocked(loadLicenseList);

const LIST: LicenseList = {
  packages: [
    { name: 'vue', version: '3.5.47', license: 'MIT', source: 'npm', text: ['0000000000000001'] },
    {
      name: 'tinyhash',
      version: '1.0.0',
      license: 'MIT OR Apache-2.0',
      source: 'npm',
      text: ['0000000000000002', '0000000000000003'],
      textSource: 'standard',
      standardIds: ['MIT', 'Apache-2.0'],
      holderFrom: 'package',
    },
    {
      name: 'libqt6core6',
      version: '6.4.2+dfsg-10',
      license: 'LGPL-3.0-only',
      source: 'debian',
      text: ['0000000000000004'],
    },
  ],
  texts: {
    '0000000000000001': 'The MIT License (MIT)\n<b>Copyright</b> Vue',
    '0000000000000002': 'MIT text',
    '0000000000000003': 'Apache text',
    '0000000000000004': 'Qt copyright',
  },
};

function deferred<T>(): { promise: Promise<T>; resolve(value: T): void; reject(error: Error): void } {
  let resolve!: (value: T) => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

let page: VueWrapper | null = null;

function show(): VueWrapper {
  page = mount(LicensesView, { attachTo: document.body });
  return page;
}

beforeEach(() => {
  setActivePinia(createPinia());
  setBridge(createFakeBridge({}, '1.0.1'));
  load.mockReset();
});
afterEach(() => {
  page?.unmount();
  page = null;
  setBridge(null);
});

describe('LicensesView', () => {
  it('shows "Loading…" until the list is there, then one button per package, focused first when nothing is', async () => {
    const list = deferred<LicenseList>();
    load.mockReturnValue(list.promise);
    const view = show();
    await flushPromises();
    expect(view.get('h2').text()).toBe('Open-source packages in Quillmar');
    expect(view.get('.about-name').text()).toBe('Quillmar 1.0.1');
    expect(view.get('[role="status"].loading').text()).toBe('Loading…');
    expect(view.findAll('.package-button')).toHaveLength(0);

    (document.activeElement as HTMLElement | null)?.blur();
    list.resolve(LIST);
    await flushPromises();
    expect(view.find('.loading').exists()).toBe(false);
    const buttons = view.findAll('.package-button');
    expect(buttons.map((button) => button.text())).toEqual([
      'vue3.5.47MIT',
      'tinyhash1.0.0MIT OR Apache-2.0',
      'libqt6core66.4.2+dfsg-10LGPL-3.0-only',
    ]);
    expect(buttons.map((button) => button.attributes('aria-expanded'))).toEqual(['false', 'false', 'false']);
    expect(document.activeElement).toBe(buttons[0]!.element);
  });

  it('leaves the focus where it is when a control has it as the list arrives', async () => {
    load.mockResolvedValue(LIST);
    const view = show();
    const site = view.get<HTMLButtonElement>('.about button');
    site.element.focus();
    await flushPromises();
    expect(view.findAll('.package-button')).toHaveLength(3);
    expect(document.activeElement).toBe(site.element);
  });

  it('moves no focus once the page has gone before the list arrived', async () => {
    const list = deferred<LicenseList>();
    load.mockReturnValue(list.promise);
    const view = show();
    await flushPromises();
    view.unmount();
    page = null;
    list.resolve(LIST);
    await flushPromises();
    expect(document.activeElement === null || document.activeElement === document.body).toBe(true);
  });

  it('says when the list fails to load, and loads it again on "Try again"', async () => {
    load.mockRejectedValueOnce(new Error('chunk missing')).mockResolvedValueOnce(LIST);
    const view = show();
    await flushPromises();
    expect(view.get('[role="alert"]').text()).toBe("Couldn't load the license list.");
    expect(view.find('.loading').exists()).toBe(false);
    expect(view.get('.about-name').text()).toBe('Quillmar 1.0.1');

    await view.get('.load-failed button').trigger('click');
    await flushPromises();
    expect(load).toHaveBeenCalledTimes(2);
    expect(view.find('[role="alert"]').exists()).toBe(false);
    expect(view.findAll('.package-button')).toHaveLength(3);
  });

  it('expands packages independently, each with its text as plain text in a labelled region, and the note for a standard text', async () => {
    load.mockResolvedValue(LIST);
    const view = show();
    await flushPromises();
    const [vue, tinyhash] = view.findAll('.package-button');
    await vue!.trigger('click');
    await tinyhash!.trigger('click');

    const regions = view.findAll('[role="region"]');
    expect(regions.map((region) => region.attributes('aria-label'))).toEqual([
      'vue license text',
      'tinyhash license text',
    ]);
    expect(vue!.attributes('aria-expanded')).toBe('true');
    expect(vue!.attributes('aria-controls')).toBe(regions[0]!.attributes('id'));
    expect(regions[0]!.attributes('tabindex')).toBe('0');
    expect(regions[0]!.element.textContent).toBe('The MIT License (MIT)\n<b>Copyright</b> Vue');
    expect(regions[0]!.find('b').exists()).toBe(false);
    expect(regions[1]!.element.textContent).toBe('MIT text\nApache text');
    expect(view.findAll('.standard-note').map((note) => note.text())).toEqual([
      "Licensed under MIT OR Apache-2.0. The package ships no license file; these are the standard MIT and Apache-2.0 texts, with the copyright holder from the package's own information.",
    ]);

    await vue!.trigger('click');
    expect(vue!.attributes('aria-expanded')).toBe('false');
    expect(vue!.attributes('aria-controls')).toBeUndefined();
    expect(view.findAll('[role="region"]')).toHaveLength(1);
  });

  it('opens the web site, says so when it cannot, and shows "Quillmar" alone without a version', async () => {
    load.mockResolvedValue(LIST);
    let fail = true;
    const bridge = createFakeBridge({
      'plugin:app|version': () => {
        throw new Error('no version');
      },
      'plugin:opener|open_url': () => {
        if (fail) throw new Error('refused');
        return null;
      },
    });
    setBridge(bridge);
    const view = show();
    await flushPromises();
    expect(view.get('.about-name').text()).toBe('Quillmar');
    const site = view.get('.about button');
    expect(site.text()).toBe('quillmar.app ↗');
    expect(site.attributes('aria-label')).toBe('quillmar.app, opens in your browser');

    await site.trigger('click');
    await flushPromises();
    expect(view.get('.about [role="status"]').text()).toBe("Couldn't open the link. Visit quillmar.app.");
    fail = false;
    await site.trigger('click');
    await flushPromises();
    expect(view.get('.about [role="status"]').text()).toBe('');
    expect(bridge.calls.filter((call) => call.name === 'plugin:opener|open_url').map((call) => call.args)).toEqual([
      { url: 'https://quillmar.app/' },
      { url: 'https://quillmar.app/' },
    ]);
  });
});
