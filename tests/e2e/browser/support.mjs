// Shared by the browser suites: serves the built interface and runs it on a fake backend.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { existsSync, readFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";

// The web tools (playwright-core among them) are installed in web/.
const webDir = fileURLToPath(new URL("../../../web/", import.meta.url));
const { chromium } = createRequire(join(webDir, "package.json"))(
  "playwright-core",
);
const distDir = join(webDir, "dist");
// The interface's own fake backend, built by "npm run build:fake" into one script for the page.
const fakeScript = join(webDir, "dist-e2e", "fakeBackend.js");

const CONTENT_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".json": "application/json",
};

/** Serves dist/ on 127.0.0.1 at a free port, as the shell serves it at app://main/. */
async function serveDist() {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(
      new URL(request.url ?? "/", "http://x").pathname,
    );
    if (path === "/favicon.ico") {
      // Asked for by the browser itself; the page has no icon.
      response.writeHead(204).end();
      return;
    }
    const file = normalize(join(distDir, path === "/" ? "index.html" : path));
    if (request.method !== "GET" || !file.startsWith(distDir + sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "content-type":
          CONTENT_TYPES[extname(file)] ?? "application/octet-stream",
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// The first run's load_state reply, which the backend's tests check against the real backend.
const firstRun = JSON.parse(
  readFileSync(
    fileURLToPath(new URL("../../../testdata/first-run.json", import.meta.url)),
    "utf8",
  ),
);

/** The seeded favourites. */
export const SEEDED = firstRun.loadState.favorites;

/** What load_state answers on a first run. */
export function loadedState(overrides = {}) {
  return { ...structuredClone(firstRun.loadState), ...overrides };
}

/**
 * The replies of a backend that has every command the interface starts with. A reply is a value,
 * {error: text} to fail, "grant" to echo a size request, or "register" to answer a shortcut check.
 */
export function backend(overrides = {}) {
  return {
    load_state: loadedState(),
    shortcut_status: { kind: "registered", accelerator: "Alt+Shift+D" },
    take_pending_roll: null,
    perf_mode: false,
    discord_status: { saved: false, sharing: false, name: "" },
    app_info: {
      version: "1.0.1",
      distribution: "direct",
      updater: "production",
      updatesSupported: false,
    },
    set_popover_size: "grant",
    hide_popover: null,
    save_favorites: [],
    save_last_custom: null,
    check_favorite_shortcut: "register",
    ...overrides,
  };
}

const SHARING_COMMANDS = [
  'discord_status',
  'save_discord_webhook',
  'remove_discord_webhook',
  'set_sharing',
  'save_discord_name',
  'send_discord_test',
  'share_roll',
];

/**
 * Replies that answer the update commands from the page's update script (the `updates` option of
 * `open`; see UpdateScript in web/src/ipc/fake.ts), as the backend answers over its installer.
 */
export const UPDATES = Object.fromEntries(
  ["update_check_due", "check_for_update", "install_update", "restart_for_update"].map((name) => [name, "updates"]),
);

/**
 * Replies that answer the sharing commands as the page's one fake sharing backend does: nothing
 * saved at first, one link form kept, names of more than 32 characters refused.
 */
export const SHARING = Object.fromEntries(SHARING_COMMANDS.map((name) => [name, 'sharing']));

// Runs in the page before its scripts: the platform's random values come from `faces`, in draw
// order, each one giving that face (a value v draws face v on any die of at least v sides).
function scriptRandomValues(faces) {
  const queue = [...faces];
  crypto.getRandomValues = (values) => {
    for (let at = 0; at < values.length; at++)
      values[at] = queue.length > 0 ? queue.shift() - 1 : 0;
    return values;
  };
}

/**
 * Browser context options of the suites: the system asks for reduced motion, so the dice are off
 * by default and a result shows at once (the real program's suite watches the dice).
 */
export function contextOptions({ width = 414, height = 480 } = {}) {
  return { viewport: { width, height }, reducedMotion: "reduce" };
}

export async function launchBrowser() {
  assert.ok(
    existsSync(join(distDir, "index.html")),
    `${distDir}/index.html is missing: run "npm run build" in web/ first`,
  );
  assert.ok(
    existsSync(fakeScript),
    `${fakeScript} is missing: run "npm run build:fake" in web/ first`,
  );
  const { server, origin } = await serveDist();
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
      "--disable-gpu",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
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
     * `faces`, the dice fall as listed (then every die shows 1); `updates` is the update script.
     */
    async open(
      replies,
      { width = 414, height = 480, context = null, faces = null, updates = {} } = {},
    ) {
      const owner =
        context ?? (await browser.newContext(contextOptions({ width, height })));
      const page = await owner.newPage();
      const problems = [];
      page.on("pageerror", (error) =>
        problems.push(`page error: ${error.message}`),
      );
      page.on("console", (message) => {
        if (message.type() === "error")
          problems.push(`console error: ${message.text()}`);
      });
      // The fake answers from `replies` (see web/src/ipc/fakePage.ts) and records every call.
      await page.addInitScript({ path: fakeScript });
      await page.addInitScript(
        ([given, script]) => window.QuillmarFake.installPageFake(given, script),
        [replies, updates],
      );
      if (faces) await page.addInitScript(scriptRandomValues, faces);
      await page.goto(`${origin}/index.html`);
      const calls = () =>
        page.evaluate(() =>
          window.__quillmarFake.calls.map(({ kind, name, args }) => ({
            kind,
            name,
            args,
          })),
        );
      const fake = {
        problems,
        calls,
        /** Names of the backend commands invoked so far, in order. */
        invoked: async () =>
          (await calls()).filter((c) => c.kind !== "shell").map((c) => c.name),
        /** Emits a backend event, delivered only when the page listens to it. */
        send: (event, payload) =>
          page.evaluate(
            ([e, p]) => window.__quillmarFake.emit(e, p),
            [event, payload],
          ),
        /** Replaces a reply, in the form `backend` takes. */
        reply: (name, value) =>
          page.evaluate(
            ([n, v]) => window.__quillmarFake.reply(n, v),
            [name, value],
          ),
        /** Changes what the fake update installer answers from now on. */
        scriptUpdates: (script) =>
          page.evaluate((s) => window.__quillmarFake.scriptUpdates(s), script),
        /** How many restarts for an update were requested. */
        restarts: () => page.evaluate(() => window.__quillmarFake.restarts()),
        listening: () =>
          page.evaluate(() => [...window.__quillmarFake.listening].sort()),
      };
      return { page, fake };
    },
  };
}
