import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { createFakeBridge, setBridge } from '../ipc/fake';
import { closePicker, openPicker } from './pickerPeriod';

let reports: unknown[];
let failing: boolean;
/** While set, the backend's answers wait for it. */
let held: Promise<void> | null;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  reports = [];
  failing = false;
  held = null;
  setBridge(
    createFakeBridge({
      set_picker_open: ({ args }) => {
        reports.push(args);
        if (failing) throw new Error('no window');
        return held?.then(() => null) ?? null;
      },
    }),
  );
});

afterEach(async () => {
  closePicker();
  await flushPromises();
  setBridge(null);
  vi.useRealTimers();
});

const OPEN_FILE = { open: true, kind: 'file' };
const OPEN_COLOR = { open: true, kind: 'color' };
const CLOSED = { open: false };

function dialog() {
  const element = document.createElement('input');
  const opened = vi.fn();
  const dismissed = vi.fn();
  return { element, opened, dismissed };
}

describe('the native picker period', () => {
  it('opens the dialog once the backend has heard of it, and reports it closed once the user chose', async () => {
    let answer = () => {};
    held = new Promise((resolve) => (answer = resolve));
    const { element, opened, dismissed } = dialog();
    openPicker(element, opened, undefined, dismissed);
    await flushPromises();
    expect([reports, opened.mock.calls.length]).toEqual([[OPEN_FILE], 0]);
    answer();
    await flushPromises();
    expect(opened).toHaveBeenCalledOnce();
    element.dispatchEvent(new Event('change'));
    element.dispatchEvent(new Event('cancel'));
    window.dispatchEvent(new Event('focus'));
    vi.advanceTimersByTime(1_000);
    await flushPromises();
    expect(reports).toEqual([OPEN_FILE, CLOSED]);
    expect(dismissed).not.toHaveBeenCalled();
  });

  it('ends dismissed on cancel', async () => {
    const { element, opened, dismissed } = dialog();
    openPicker(element, opened, 'color', dismissed);
    element.dispatchEvent(new Event('cancel'));
    await flushPromises();
    expect(reports).toEqual([OPEN_COLOR, CLOSED]);
    expect(dismissed).toHaveBeenCalledOnce();
  });

  it('ends a file dialog 500 ms after the window has the focus back', async () => {
    const { element, opened, dismissed } = dialog();
    openPicker(element, opened, 'file', dismissed);
    window.dispatchEvent(new Event('focus'));
    vi.advanceTimersByTime(300);
    // A second focus does not push the end further away.
    window.dispatchEvent(new Event('focus'));
    vi.advanceTimersByTime(199);
    await flushPromises();
    expect([reports, dismissed.mock.calls.length]).toEqual([[OPEN_FILE], 0]);
    vi.advanceTimersByTime(1);
    await flushPromises();
    expect([reports, dismissed.mock.calls.length]).toEqual([[OPEN_FILE, CLOSED], 1]);
  });

  it('counts a choice that comes within the 500 ms as chosen', async () => {
    const { element, opened, dismissed } = dialog();
    openPicker(element, opened, 'file', dismissed);
    window.dispatchEvent(new Event('focus'));
    vi.advanceTimersByTime(400);
    element.dispatchEvent(new Event('change'));
    vi.advanceTimersByTime(500);
    await flushPromises();
    expect([reports, dismissed.mock.calls.length]).toEqual([[OPEN_FILE, CLOSED], 0]);
  });

  it('does not end a colour dialog when the window has the focus back', async () => {
    const { element, opened, dismissed } = dialog();
    openPicker(element, opened, 'color', dismissed);
    window.dispatchEvent(new Event('focus'));
    vi.advanceTimersByTime(60_000);
    await flushPromises();
    expect([reports, dismissed.mock.calls.length]).toEqual([[OPEN_COLOR], 0]);
  });

  it('ends dismissed at once when the dialog cannot be opened', async () => {
    const { element, dismissed } = dialog();
    openPicker(
      element,
      () => {
        throw new Error('not allowed');
      },
      'color',
      dismissed,
    );
    await flushPromises();
    expect([reports, dismissed.mock.calls.length]).toEqual([[OPEN_COLOR, CLOSED], 1]);
  });

  it('keeps one period: a new one first ends the one under way as dismissed', async () => {
    const first = dialog();
    const second = dialog();
    openPicker(first.element, first.opened, 'file', first.dismissed);
    openPicker(second.element, second.opened, 'color', second.dismissed);
    first.element.dispatchEvent(new Event('change'));
    await flushPromises();
    expect(reports).toEqual([OPEN_FILE, CLOSED, OPEN_COLOR]);
    expect([first.dismissed.mock.calls.length, second.dismissed.mock.calls.length]).toEqual([1, 0]);
    closePicker();
    closePicker();
    await flushPromises();
    expect(reports).toEqual([OPEN_FILE, CLOSED, OPEN_COLOR, CLOSED]);
    expect(second.dismissed).toHaveBeenCalledOnce();
  });

  it('does not open a dialog whose period ended before the backend answered', async () => {
    let answer = () => {};
    held = new Promise((resolve) => (answer = resolve));
    const { element, opened, dismissed } = dialog();
    openPicker(element, opened, 'color', dismissed);
    closePicker();
    answer();
    await flushPromises();
    expect([reports, opened.mock.calls.length, dismissed.mock.calls.length]).toEqual([[OPEN_COLOR, CLOSED], 0, 1]);
  });

  it('reports nothing when no period is under way', async () => {
    closePicker();
    await flushPromises();
    expect(reports).toEqual([]);
  });

  it('goes on when the backend cannot be told', async () => {
    failing = true;
    const { element, opened, dismissed } = dialog();
    openPicker(element, opened, 'file', dismissed);
    await flushPromises();
    element.dispatchEvent(new Event('cancel'));
    await flushPromises();
    expect([reports, opened.mock.calls.length, dismissed.mock.calls.length]).toEqual([[OPEN_FILE, CLOSED], 1, 1]);
  });
});
