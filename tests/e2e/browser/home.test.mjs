// The built interface in Chromium, on a fake bridge: start sequence, frame and theme.
import { test, before, after } from 'node:test';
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
const SCREENSHOT = '/tmp/quillmar-web-home.png';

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

// Runs in the page before its scripts: a backend that records what the page invokes.
function installFakeBridge(appInfo) {
  const calls = [];
  const listening = new Set();
  let deliver = null;
  const replies = { perf_mode: false, app_info: appInfo };
  const shell = {
    'plugin:app|version': () => appInfo.version,
    'plugin:event|listen': ({ event }) => void listening.add(event),
    'plugin:event|unlisten': ({ event }) => void listening.delete(event),
  };
  window.__quillmarCalls = calls;
  window.__quillmarFakeBridge = {
    async invoke(name, args) {
      calls.push({ name, args });
      if (!(name in replies)) throw new Error(`Command ${name} not found`);
      return replies[name];
    },
    async invokeRaw(name) {
      calls.push({ name });
      throw new Error(`Command ${name} not found`);
    },
    async invokeBytes(name) {
      calls.push({ name });
      throw new Error(`Command ${name} not found`);
    },
    async shell(command, args) {
      const run = shell[command];
      if (!run) throw new Error(`Command ${command} not found`);
      return run(args) ?? null;
    },
    connect(sink) {
      deliver = sink;
    },
    emit(event, payload) {
      if (listening.has(event)) deliver?.(event, payload);
    },
  };
}

const APP_INFO = { version: '1.0.1', distribution: 'direct-mac', updater: 'production', updatesSupported: true };

let server;
let origin;
let browser;

before(async () => {
  assert.ok(existsSync(join(distDir, 'index.html')), `${distDir}/index.html is missing: run "npm run build" in web/ first`);
  ({ server, origin } = await serveDist());
  browser = await chromium.launch({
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
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

test('the page starts with perf_mode then app_info and shows the frame', async () => {
  const page = await browser.newPage({ viewport: { width: 414, height: 480 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()} (${message.location().url})`);
  });
  await page.addInitScript(installFakeBridge, APP_INFO);

  await page.goto(`${origin}/index.html`);
  await page.locator('.version').waitFor();

  assert.equal(await page.title(), 'Quillmar');
  assert.deepEqual(await page.locator('h1').allTextContents(), ['Quillmar']);
  assert.equal(await page.locator('.version').textContent(), 'v1.0.1');
  assert.deepEqual(
    await page.evaluate(() => window.__quillmarCalls.map((call) => call.name)),
    ['perf_mode', 'app_info'],
  );

  // The frame fills the popover and draws its own background over a transparent page.
  const look = await page.evaluate(() => {
    const frame = document.querySelector('#app > *');
    const box = frame.getBoundingClientRect();
    return {
      size: [box.width, box.height],
      frameBackground: getComputedStyle(frame).backgroundColor,
      pageBackgrounds: [document.documentElement, document.body].map((e) => getComputedStyle(e).backgroundColor),
      bodyMargin: getComputedStyle(document.body).margin,
      scrolls: document.documentElement.scrollHeight > innerHeight,
    };
  });
  assert.deepEqual(look, {
    size: [414, 480],
    frameBackground: 'rgb(36, 30, 25)',
    pageBackgrounds: ['rgba(0, 0, 0, 0)', 'rgba(0, 0, 0, 0)'],
    bodyMargin: '0px',
    scrolls: false,
  });

  await page.screenshot({ path: SCREENSHOT, omitBackground: true });
  assert.deepEqual(problems, []);
  await page.close();
});
