// A private desktop for one test: its own virtual display (Xvfb, with trayer as the tray host),
// runtime directory, home, debugging port and a stand-in xdg-open that records what it opens.
// Tests therefore run in parallel without meeting each other's instance.
import { spawn, execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { chmod, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir, uptime } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const repo = fileURLToPath(new URL('../../../../', import.meta.url));
const privateSessionScript = fileURLToPath(new URL('./private_session.sh', import.meta.url));

/** The program under test: $QUILLMAR_BIN, else the default build's. */
export const PROGRAM = process.env.QUILLMAR_BIN ?? join(repo, 'build/default/quillmar');

/** The height of the tray host's panel along the top edge of the screen. */
export const PANEL_HEIGHT = 24;

/** Waits for `probe` to return a truthy value; fails with `what` after `ms`. */
export async function waitFor(what, probe, ms = 20_000) {
  const deadline = Date.now() + ms;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// The suites run side by side, and the kernel can hand one free port to two of them before
// either program has bound it; two programs on one port would each see the other's page. So a
// debugging port is claimed by a file of its own, made only if none exists, for every test
// process on this machine, and given back when the desktop stops. A claim left by a run that
// ended without stopping only keeps its port out of use.
const PORT_CLAIMS = join(tmpdir(), 'quillmar-e2e-ports');

async function claimFreePort() {
  await mkdir(PORT_CLAIMS, { recursive: true });
  for (;;) {
    const port = await freePort();
    const claim = join(PORT_CLAIMS, String(port));
    try {
      await writeFile(claim, `${process.pid}\n`, { flag: 'wx' });
      return { port, release: () => rm(claim, { force: true }) };
    } catch (error) {
      if (error.code !== 'EEXIST') throw error;
    }
  }
}

function startXvfb(screen) {
  // -displayfd: the server picks a free display and writes its number once it accepts clients.
  const xvfb = spawn(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${screen}x24`, '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] },
  );
  return new Promise((resolve, reject) => {
    let text = '';
    xvfb.once('error', reject);
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      // A launch, so that stopping it waits for the server to end and kills it if it will not:
      // a server left running would keep the test process (which holds its pipes) from ending.
      if (text.includes('\n')) resolve({ xvfb: new Launch(xvfb), display: `:${text.trim()}` });
    });
  });
}

/** A launched program: its process, what it printed and how it ended. */
export class Launch {
  /** `group`: the child leads a process group of its own, which is stopped as a whole. */
  constructor(child, { group = false } = {}) {
    this.child = child;
    this.group = group;
    this.stdout = '';
    this.stderr = '';
    child.stdout?.on('data', (chunk) => (this.stdout += chunk));
    child.stderr?.on('data', (chunk) => (this.stderr += chunk));
    this.exited = new Promise((resolve) =>
      child.once('exit', (code, signal) => resolve({ code, signal })),
    );
  }
  get running() {
    return this.child.exitCode === null && this.child.signalCode === null;
  }
  /** Resolves with the exit; fails after `ms` with what the program printed. */
  async exit(ms = 20_000) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(
        () => reject(new Error(`the program did not end in ${ms} ms; stderr:\n${this.stderr}`)),
        ms,
      );
    });
    try {
      return await Promise.race([this.exited, late]);
    } finally {
      clearTimeout(timer);
    }
  }
  #signal(name) {
    if (this.group) {
      try {
        process.kill(-this.child.pid, name);
      } catch {
        // The group has ended already.
      }
    } else {
      this.child.kill(name);
    }
  }
  async stop() {
    if (!this.running) {
      // The program has ended; what it left in its group (bus, keyring) goes too.
      if (this.group) this.#signal('SIGTERM');
      return;
    }
    this.#signal('SIGTERM');
    try {
      await this.exit(5_000);
    } catch {
      this.#signal('SIGKILL');
      await this.exited;
    }
  }
}

/** The private session bus of a launch, with its unlocked keyring. */
export class PrivateSession {
  constructor(dir, env) {
    this.dir = dir;
    this.env = env;
  }
  /** The bus's address, once the keyring is on it and the program is starting. */
  async address() {
    const file = join(this.dir, 'bus-address');
    return waitFor('the private session bus', async () => existsSync(file) && (await readFile(file, 'utf8')).trim());
  }
  /** Runs a client of this bus (secret-tool, dbus-send); resolves with its standard output. */
  async run([command, ...args]) {
    const env = { ...this.env, DBUS_SESSION_BUS_ADDRESS: await this.address() };
    delete env.DISPLAY;  // nothing here may prompt on the test's display
    const { stdout } = await run(command, args, { env });
    return stdout;
  }
  /** What the keyring daemon printed. */
  async log() {
    const file = join(this.dir, 'keyring.log');
    return existsSync(file) ? readFile(file, 'utf8') : '';
  }
}

export class Desktop {
  /**
   * `workArea`: "x, y, width, height" published as the root's _NET_WORKAREA, as a panel's desktop has.
   * `trayAlign`: where along the top edge the tray host sits ("left", "center" or "right").
   * `screen`: the display's size in pixels, "WIDTHxHEIGHT".
   */
  static async start({ workArea, trayAlign = 'right', screen = '1280x800' } = {}) {
    if (!existsSync(PROGRAM)) {
      throw new Error(`no program at ${PROGRAM}: build it first (or set QUILLMAR_BIN)`);
    }
    const desktop = new Desktop();
    desktop.root = await mkdtemp(join(tmpdir(), 'quillmar-e2e-'));
    desktop.home = join(desktop.root, 'home');
    desktop.runtimeDir = join(desktop.root, 'runtime');
    desktop.bin = join(desktop.root, 'bin');
    desktop.openedFile = join(desktop.root, 'opened.txt');
    await mkdir(desktop.home);
    await mkdir(desktop.runtimeDir, { mode: 0o700 });
    await chmod(desktop.runtimeDir, 0o700);
    await mkdir(desktop.bin);
    const opener = join(desktop.bin, 'xdg-open');
    await writeFile(opener, `#!/bin/sh\nprintf '%s\\n' "$@" >> '${desktop.openedFile}'\n`);
    await chmod(opener, 0o755);

    const { xvfb, display } = await startXvfb(screen);
    desktop.xvfb = xvfb;
    desktop.display = display;
    desktop.trayer = spawn(
      'trayer',
      ['--edge', 'top', '--align', trayAlign, '--widthtype', 'request', '--height', String(PANEL_HEIGHT),
       '--SetDockType', 'true', '--transparent', 'false'],
      { env: { PATH: process.env.PATH, DISPLAY: display }, stdio: 'ignore' },
    );
    await waitFor('the tray host', () => desktop.x(['xdotool', 'search', '--class', 'trayer']));
    if (workArea) {
      // Kept: the server runs with -noreset, so root properties survive clients leaving.
      await run('xprop', ['-root', '-f', '_NET_WORKAREA', '32c', '-set', '_NET_WORKAREA', workArea],
                { env: desktop.env() });
    }
    desktop.launches = [];
    desktop.portClaims = [];
    return desktop;
  }

  /** The environment of a user's session on this desktop. */
  env(extra = {}) {
    return {
      PATH: `${this.bin}:${process.env.PATH}`,
      DISPLAY: this.display,
      HOME: this.home,
      XDG_RUNTIME_DIR: this.runtimeDir,
      LANG: 'C.UTF-8',
      ...extra,
    };
  }

  /** Runs an X client on this display; resolves with its output, or false when it fails. */
  async x([command, ...args]) {
    try {
      const { stdout } = await run(command, args, { env: this.env() });
      return stdout;
    } catch {
      return false;
    }
  }

  /**
   * Launches the program; `devtools` gives it a debugging port (its number is returned on the
   * launch). With `privateSession` it runs inside a session bus of its own with an unlocked
   * gnome-keyring (kept under this desktop's HOME), reachable as `launch.session`. `program`
   * runs another build of the program instead of PROGRAM, `cwd` is its working directory.
   */
  async launch({ args = [], env = {}, devtools = true, privateSession = false, program = PROGRAM, cwd } = {}) {
    let port;
    if (devtools) {
      const claimed = await claimFreePort();
      this.portClaims.push(claimed);
      port = claimed.port;
    }
    const extra = { ...env };
    if (port) extra.QUILLMAR_TEST_DEVTOOLS_PORT = String(port);
    const environment = this.env(extra);
    let child;
    let session;
    if (privateSession) {
      const dir = join(this.root, `session-${this.launches.length + 1}`);
      await mkdir(dir);
      session = new PrivateSession(dir, environment);
      child = spawn('dbus-run-session', ['--', privateSessionScript, dir, program, ...args],
                    { cwd, env: environment, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
    } else {
      child = spawn(program, args, { cwd, env: environment, stdio: ['ignore', 'pipe', 'pipe'] });
    }
    const launch = new Launch(child, { group: privateSession });
    launch.port = port;
    launch.session = session;
    this.launches.push(launch);
    return launch;
  }

  async opened() {
    return existsSync(this.openedFile) ? (await readFile(this.openedFile, 'utf8')).split('\n').filter(Boolean) : [];
  }

  /** The popover's X window id (the window titled exactly "Quillmar"), once it exists. */
  async popoverWindow() {
    return waitFor('the popover window', async () => {
      const tree = await this.x(['xwininfo', '-root', '-tree']);
      return typeof tree === 'string' && tree.match(/^\s*(0x[0-9a-f]+) "Quillmar":/m)?.[1];
    });
  }

  /** Where X has window `windowId`: its top-left corner on the screen and its size. */
  async windowGeometry(windowId) {
    const info = await this.x(['xwininfo', '-id', windowId]);
    const number = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
    return { x: number('Absolute upper-left X'), y: number('Absolute upper-left Y'),
             width: number('Width'), height: number('Height') };
  }

  /** The program's tray icon rectangle on the screen, once the tray host has docked it in its panel. */
  async trayIconRect() {
    return waitFor('the tray icon', async () => {
      const tree = await this.x(['xwininfo', '-root', '-tree']);
      const match = typeof tree === 'string' &&
        tree.match(/"quillmar": \("quillmar" "quillmar"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)/);
      if (!match) return null;
      const [width, height, x, y] = match.slice(1).map(Number);
      return y >= 0 && y < PANEL_HEIGHT ? { x, y, width, height } : null;
    });
  }

  /** The tray icon's centre on the screen, once docked. */
  async trayIconCentre() {
    const icon = await this.trayIconRect();
    return { x: icon.x + Math.floor(icon.width / 2), y: icon.y + Math.floor(icon.height / 2) };
  }

  /** Clicks the tray icon and waits for the popover to show; answers the popover's window. */
  async showByTray() {
    const popover = await this.popoverWindow();
    const icon = await this.trayIconCentre();
    await this.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '1']);
    await waitFor('the popover to show', () => this.isMapped(popover));
    return popover;
  }

  async isMapped(windowId) {
    const info = await this.x(['xwininfo', '-id', windowId]);
    return typeof info === 'string' && /Map State: IsViewable/.test(info);
  }

  async screenshot(file) {
    await run('import', ['-window', 'root', file], { env: this.env() });
  }

  /** A picture of the screen inside window `windowId`, kept at `file`. */
  async shootWindow(windowId, file) {
    const { x, y, width, height } = await this.windowGeometry(windowId);
    const whole = `${file}.screen.png`;
    await this.screenshot(whole);
    await this.x(['convert', whole, '-crop', `${width}x${height}+${x}+${y}`, file]);
  }

  /** Like shootWindow, once two pictures in a row show the same pixels: the window has finished drawing. */
  async shootSettled(windowId, file) {
    let previous = null;
    await waitFor('the window to finish drawing', async () => {
      await this.shootWindow(windowId, file);
      const signature = await this.x(['identify', '-format', '%#', file]);
      const same = signature !== false && signature === previous;
      previous = signature;
      return same;
    });
  }

  /** Mean brightness (0 to 1) of what the screen shows inside window `windowId`. */
  async brightness(windowId) {
    const { x, y, width, height } = await this.windowGeometry(windowId);
    const crop = `${width}x${height}+${x}+${y}`;
    const { stdout } = await run('sh', ['-c', `import -window root -crop ${crop} png:- | convert png:- -format '%[fx:mean]' info:`],
                                 { env: this.env() });
    return Number(stdout);
  }

  async stop() {
    for (const launch of this.launches ?? []) await launch.stop();
    this.trayer?.kill('SIGTERM');
    await this.xvfb?.stop();
    for (const claim of this.portClaims ?? []) await claim.release();
    await rm(this.root, { recursive: true, force: true });
  }
}

/** How each launch of `desktop` fared, for a failure's message. */
function launchReport(desktop) {
  return desktop.launches.map((launch, index) => {
    const state = launch.running ? 'running' : `ended with ${launch.child.exitCode ?? launch.child.signalCode}`;
    const tail = launch.stderr.trimEnd().split('\n').slice(-40).join('\n');
    return `\nlaunch ${index + 1} (${state}); the end of its stderr:\n${tail}`;
  }).join('');
}

/** Whether a launch of `desktop` died of a segmentation fault (through a session bus: status 139). */
async function anyLaunchCrashed(desktop) {
  // A process dumping its core has not ended yet.
  await Promise.all(desktop.launches.map((launch) => launch.exit(3_000).catch(() => {})));
  return desktop.launches.some((launch) =>
    launch.child.signalCode === 'SIGSEGV' || (launch.group && launch.child.exitCode === 139));
}

/** The kernel's segfault lines since `since` (seconds of uptime), where the kernel log can be read. */
async function segfaultsSince(since) {
  try {
    const { stdout } = await run('dmesg', []);
    return stdout.split('\n').filter((line) => {
      const at = Number(line.match(/^\[\s*([\d.]+)\]/)?.[1]);
      return at >= since && line.includes('segfault');
    });
  } catch {
    return [];
  }
}

/**
 * A fresh desktop for `body` (options as for Desktop.start), always torn down. A failure says
 * how each launch fared: a program that ended mid-test shows only as a closed connection
 * otherwise.
 *
 * Debian 12's software GL (Mesa 22.3's llvmpipe) has a race: a GL thread checking whether a
 * texture is still in use walks a finished drawing's list of textures while the driver's own
 * thread frees it, which kills the program with a segmentation fault in swrast_dri.so in about
 * one launch in 300 that throws 3D dice. So a test whose program died that way runs once more on
 * a fresh desktop, and the crash is printed; a second crash fails it.
 */
export async function withDesktop(body, options) {
  for (let attempt = 1; ; attempt++) {
    const since = uptime();
    const desktop = await Desktop.start(options);
    try {
      return await body(desktop);
    } catch (error) {
      const crashed = await anyLaunchCrashed(desktop);
      error.message += launchReport(desktop);
      if (attempt > 1 || !crashed) throw error;
      const kernel = await segfaultsSince(since);
      console.warn(`a launch died of a segmentation fault; the test runs once more:\n${error.message}` +
                   (kernel.length ? `\nthe kernel's log:\n${kernel.join('\n')}` : ''));
    } finally {
      await desktop.stop();
    }
  }
}
