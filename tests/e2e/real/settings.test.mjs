// The settings page of the real program under Xvfb: a main shortcut recorded on the page is
// registered and saved, the new key toggles the popover from the X server, and the old one is
// given back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdtemp, readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import { PROGRAM, waitFor, withDesktop } from "./lib/desktop.mjs";
import { connectPage } from "./lib/page.mjs";

const run = promisify(execFile);
const SHOT = "/tmp/quillmar-real-settings.png";

// X keycode of D and the modifier bits of Shift and Alt.
const KEY_D = 40;
const SHIFT = 1;
const MOD1 = 8;
// The modifier bits of the debugging protocol's key events.
const CDP_ALT = 1;
const CDP_CONTROL = 2;

const heading = (page) =>
  page.evaluate(`document.querySelector('h1').textContent`);
const shownShortcut = (page) =>
  page.evaluate(
    `document.querySelector('.settings-page kbd')?.textContent ?? null`,
  );

async function settingsFile(desktop) {
  const header = await readFile(
    join(dirname(PROGRAM), "generated/build_settings.h"),
    "utf8",
  );
  const identifier = header.match(/identifier = "([^"]*)"/)[1];
  return join(desktop.home, ".local/share", identifier, "settings.json");
}

/** Whether another X client can take `keycode` with `modifiers`, that is whether nobody holds it. */
async function keyIsFree(desktop, keycode, modifiers) {
  const dir = await mkdtemp(join(tmpdir(), "quillmar-grabber-"));
  const grabber = join(dir, "key_grabber");
  const source = fileURLToPath(
    new URL("./helpers/key_grabber.c", import.meta.url),
  );
  const { stdout } = await run("pkg-config", ["--cflags", "--libs", "xcb"]);
  await run("cc", ["-o", grabber, source, ...stdout.trim().split(/\s+/)]);
  const child = spawn(grabber, [String(keycode), String(modifiers)], {
    env: desktop.env(),
    stdio: "pipe",
  });
  const held = await new Promise((resolve) => {
    child.stdout.on(
      "data",
      (chunk) => String(chunk).includes("held") && resolve(true),
    );
    child.once("exit", () => resolve(false));
  });
  child.stdin.end();
  return held;
}

test(
  "a shortcut recorded on the settings page is saved and toggles the popover",
  { timeout: 120_000 },
  () =>
    withDesktop(async (desktop) => {
      const launch = await desktop.launch();
      const page = await connectPage(launch);
      const popover = await desktop.popoverWindow();
      const mapped = (wanted) =>
        waitFor(
          `the popover to be ${wanted ? "shown" : "hidden"}`,
          async () => (await desktop.isMapped(popover)) === wanted,
        );
      try {
        await desktop.x(["xdotool", "key", "alt+shift+d"]);
        await mapped(true);
        await waitFor(
          "the home page",
          async () => (await heading(page)) === "Quillmar",
        );
        await page.press("Settings");
        await waitFor(
          "the settings page",
          async () => (await shownShortcut(page)) === "Alt+Shift+D",
        );

        await page.press("Change shortcut");
        await waitFor("the recorder to listen", () =>
          page.evaluate(
            `document.querySelector('.shortcut-prompt')?.textContent === 'Press the new shortcut'`,
          ),
        );
        await page.key({
          key: "j",
          code: "KeyJ",
          keyCode: 74,
          modifiers: CDP_CONTROL | CDP_ALT,
        });
        await waitFor(
          "the new shortcut on the page",
          async () => (await shownShortcut(page)) === "Control+Alt+J",
        );
        const file = await settingsFile(desktop);
        await waitFor(
          "the new shortcut saved",
          async () =>
            JSON.parse(await readFile(file, "utf8")).shortcut ===
            "Control+Alt+J",
        );
        assert.equal(
          await page.evaluate(
            `document.querySelector('.settings-page .line.error').textContent`,
          ),
          "",
        );
        await desktop.shootSettled(popover, SHOT);

        // The new key hides the popover and shows it again, from any application.
        await desktop.x(["xdotool", "key", "ctrl+alt+j"]);
        await mapped(false);
        await desktop.x(["xdotool", "key", "ctrl+alt+j"]);
        await mapped(true);
        assert.equal(await heading(page), "Settings");
        // The old key went back to the system.
        assert.equal(await keyIsFree(desktop, KEY_D, MOD1 | SHIFT), true);
      } finally {
        await page.close();
      }
    }),
);
