// Shared by the browser suites: serves the built interface and runs it on a fake backend.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

// The web tools (playwright-core among them) are installed in web/.
const webDir = fileURLToPath(new URL('../../../web/', import.meta.url));
const { chromium } = createRequire(join(webDir, 'package.json'))('playwright-core');
const distDir = join(webDir, 'dist');

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

/** Serves dist/ on 127.0.0.1 at a free port, as the shell serves it at app://main/. */
async function serveDist() {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname);
    if (path === '/favicon.ico') {
      // Asked for by the browser itself; the page has no icon.
      response.writeHead(204).end();
      return;
    }
    const file = normalize(join(distDir, path === '/' ? 'index.html' : path));
    if (request.method !== 'GET' || !file.startsWith(distDir + sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// Runs in the page before its scripts: a backend that answers from window.__quillmarReplies
// (a value, {error: text} to fail, "grant" to echo a size request, or "register" to answer a
// shortcut check with the accelerator registered) and records every call. Names without a reply
// answer as the real backend answers a command it does not have.
function installFakeBridge(replies) {
  const calls = [];
  const listening = new Set();
  let deliver = null;
  window.__quillmarReplies = replies;
  window.__quillmarCalls = calls;
  window.__quillmarListening = listening;
  const shellDefaults = {
    'plugin:app|version': '1.0.1',
    'plugin:clipboard-manager|write_text': null,
    'plugin:opener|open_url': null,
  };
  async function answer(kind, name, args) {
    calls.push({ kind, name, args });
    const table = window.__quillmarReplies;
    const reply = name in table ? table[name] : kind === 'shell' ? shellDefaults[name] : undefined;
    if (reply === undefined) throw new Error(`Command ${name} not found`);
    if (reply !== null && typeof reply === 'object' && 'error' in reply) throw new Error(reply.error);
    // A screen tall enough for anything: the size asked for is granted.
    if (reply === 'grant') return { width: args.width, height: args.height };
    if (reply === 'register') return { kind: 'registered', accelerator: args.accelerator };
    return reply;
  }
  window.__quillmarEmit = (event, payload) => {
    if (listening.has(event)) deliver?.(event, payload);
  };
  window.__quillmarFakeBridge = {
    invoke: (name, args) => answer('invoke', name, args),
    async invokeRaw(name) {
      return answer('invokeRaw', name, {});
    },
    async invokeBytes(name, args) {
      const reply = await answer('invokeBytes', name, args);
      return new Uint8Array(reply ?? []).buffer;
    },
    async shell(command, args) {
      if (command === 'plugin:event|listen') {
        listening.add(args.event);
        return null;
      }
      if (command === 'plugin:event|unlisten') {
        listening.delete(args.event);
        return null;
      }
      return answer('shell', command, args);
    },
    connect(sink) {
      deliver = sink;
    },
  };
}

export const SEEDED = [
  { id: 'seed-longsword', name: 'Longsword', expression: '1d20+5', mode: 'normal', damage: '1d8+3', critical: '2d8+3' },
  { id: 'seed-stealth', name: 'Stealth', expression: '1d20+7', mode: 'normal' },
  { id: 'seed-fireball', name: 'Fireball', expression: '8d6', mode: 'normal' },
];

/** What load_state answers on a first run. */
export function loadedState(overrides = {}) {
  return {
    shortcut: 'Alt+Shift+D',
    favorites: SEEDED,
    recovered: [],
    threeD: null,
    unavailableShortcuts: [],
    appearance: { diceColor: 'copper', trayColor: 'dark-felt', trayImage: false },
    sounds: { dice: true, naturalTwenty: true, naturalOne: true, customNaturalTwenty: false, customNaturalOne: false },
    allowLinks: true,
    lastCustom: null,
    ...overrides,
  };
}

/** The replies of a backend that has every command the interface starts with. */
export function backend(overrides = {}) {
  return {
    load_state: loadedState(),
    shortcut_status: { kind: 'registered', accelerator: 'Alt+Shift+D' },
    take_pending_roll: null,
    perf_mode: false,
    discord_status: { saved: false, sharing: false, name: '' },
    app_info: { version: '1.0.1', distribution: 'direct', updater: 'production', updatesSupported: false },
    set_popover_size: 'grant',
    hide_popover: null,
    save_favorites: [],
    save_last_custom: null,
    check_favorite_shortcut: 'register',
    ...overrides,
  };
}

// Runs in the page before its scripts: the platform's random values come from `faces`, in draw
// order, each one giving that face (a value v draws face v on any die of at least v sides).
function scriptRandomValues(faces) {
  const queue = [...faces];
  crypto.getRandomValues = (values) => {
    for (let at = 0; at < values.length; at++) values[at] = queue.length > 0 ? queue.shift() - 1 : 0;
    return values;
  };
}

export async function launchBrowser() {
  assert.ok(existsSync(join(distDir, 'index.html')), `${distDir}/index.html is missing: run "npm run build" in web/ first`);
  const { server, origin } = await serveDist();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
    /**
     * Opens the interface on a fake backend; fails the test on any page or console error. With
     * `faces`, the dice fall as listed (then every die shows 1).
     */
    async open(replies, { width = 414, height = 480, context = null, faces = null } = {}) {
      const owner = context ?? (await browser.newContext({ viewport: { width, height } }));
      const page = await owner.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
      page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
      });
      await page.addInitScript(installFakeBridge, replies);
      if (faces) await page.addInitScript(scriptRandomValues, faces);
      await page.goto(`${origin}/index.html`);
      const calls = () => page.evaluate(() => window.__quillmarCalls.map(({ kind, name, args }) => ({ kind, name, args })));
      const fake = {
        problems,
        calls,
        /** Names of the backend commands invoked so far, in order. */
        invoked: async () => (await calls()).filter((c) => c.kind !== 'shell').map((c) => c.name),
        /** Emits a backend event, delivered only when the page listens to it. */
        send: (event, payload) => page.evaluate(([e, p]) => window.__quillmarEmit(e, p), [event, payload]),
        reply: (name, value) => page.evaluate(([n, v]) => (window.__quillmarReplies[n] = v), [name, value]),
        listening: () => page.evaluate(() => [...window.__quillmarListening].sort()),
      };
      return { page, fake };
    },
  };
}
