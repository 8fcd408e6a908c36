// The popover's page over the web view's debugging port (chrome-remote-interface; Playwright's
// connectOverCDP does not work with this web engine).
import CDP from 'chrome-remote-interface';

import { waitFor } from './desktop.mjs';

const host = '127.0.0.1';

/** Connects to the app://main/ page of `launch` once it has loaded. */
export async function connectPage(launch) {
  const target = await waitFor('the popover page on the debugging port', async () => {
    if (!launch.running) throw new Error(`the program ended early; stderr:\n${launch.stderr}`);
    const targets = await CDP.List({ host, port: launch.port });
    return targets.find((t) => t.type === 'page' && t.url.startsWith('app://main/'));
  });
  const client = await CDP({ host, port: launch.port, target: target.id });
  const page = new Page(client);
  // The target can still be showing its initial empty document (no head) before the page's own.
  await waitFor('the page to load', () =>
    page.evaluate(`document.readyState === 'complete' && location.protocol === 'app:' && document.head !== null`));
  return page;
}

/** Keys for Page.key. */
export const ENTER = { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' };
export const ESCAPE = { key: 'Escape', code: 'Escape', keyCode: 27 };
export const TAB = { key: 'Tab', code: 'Tab', keyCode: 9 };

export class Page {
  constructor(client) {
    this.client = client;
  }

  /**
   * Evaluates `expression` in the page (promises awaited) and returns its value. With
   * `userGesture` it runs as if the user had just clicked (what opening a window needs).
   */
  async evaluate(expression, { userGesture = false } = {}) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({
      expression,
      awaitPromise: true,
      returnByValue: true,
      userGesture,
    });
    if (exceptionDetails) {
      throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    }
    return result.value;
  }

  /** Clicks the button named `name` (its label, else its text) on the page shown. */
  press(name) {
    return this.evaluate(`(() => {
      const wanted = ${JSON.stringify(name)};
      const control = [...document.querySelectorAll('button')].find(
        (b) => (b.getAttribute('aria-label') ?? b.textContent.trim()) === wanted);
      if (!control) throw new Error('no control ' + wanted);
      control.click();
    })()`);
  }

  /** Types `text` into the field whose label starts with `label`, replacing its text, as a keyboard would. */
  async type(label, text) {
    await this.evaluate(`(() => {
      const field = [...document.querySelectorAll('label')].find((l) => l.textContent.trim().startsWith(${JSON.stringify(label)}))?.control;
      if (!field) throw new Error('no field ' + ${JSON.stringify(label)});
      field.focus();
      field.select();
    })()`);
    await this.client.Input.insertText({ text });
  }

  /** A key press; one with `text` also types it, as Enter must to submit a form. */
  async key({ key: name, code, keyCode, modifiers = 0, text }) {
    const down = text === undefined ? { type: 'rawKeyDown' } : { type: 'keyDown', text, unmodifiedText: text };
    for (const event of [down, { type: 'keyUp' }]) {
      await this.client.Input.dispatchKeyEvent({ ...event, key: name, code, windowsVirtualKeyCode: keyCode, modifiers });
    }
  }

  /**
   * A second client of the page's own channel transport, as window.__raw: call(method, ...args)
   * sends one request and resolves with {kind, data}; events collects [name, payload] pairs.
   * It takes the transport over, so the interface's own client hears nothing afterwards.
   */
  async openRawChannel() {
    await this.evaluate(`(async () => {
      if (typeof QWebChannel !== 'function') {
        await new Promise((resolve, reject) => {
          const script = document.createElement('script');
          script.src = '/qwebchannel.js';
          script.onload = resolve;
          script.onerror = () => reject(new Error('no /qwebchannel.js'));
          document.head.appendChild(script);
        });
      }
      const core = await new Promise((resolve) =>
        new QWebChannel(qt.webChannelTransport, (channel) => resolve(channel.objects.core)));
      const pending = new Map();
      let last = 0;
      const events = [];
      core.reply.connect((id, kind, data) => {
        const settle = pending.get(id);
        if (settle) { pending.delete(id); settle({ kind, data }); }
      });
      core.event.connect((name, payload) => events.push([name, payload]));
      window.__raw = {
        core,
        events,
        call: (method, ...args) => new Promise((resolve) => {
          const id = 'e2e-' + (++last);
          pending.set(id, resolve);
          core[method](id, ...args);
        }),
      };
    })()`);
  }

  /** One request over the raw channel: {kind, data}. */
  call(method, ...args) {
    return this.evaluate(`window.__raw.call(${[method, ...args].map((a) => JSON.stringify(a)).join(', ')})`);
  }

  /** Resolves once the raw channel has seen `name`, with its payload text. */
  async event(name, ms = 20_000) {
    return waitFor(`the event ${name}`, () =>
      this.evaluate(`(window.__raw.events.find(([n]) => n === ${JSON.stringify(name)}) ?? [])[1] ?? null`),
      ms,
    );
  }

  async close() {
    await this.client.close();
  }
}
