// Updates in the real program, installed as scripts/run --install installs it: a loopback HTTPS
// server stands in for the update host and serves a manifest and archives signed here with
// minisign. The installed program checks, installs and restarts into the next version; archives
// that are tampered with or signed with another key are refused; an install killed while it
// unpacks leaves the installed program working, and the next install cleans up after it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readFileSync, watch } from 'node:fs';
import { chmod, copyFile, mkdir, readFile, readdir, readlink, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { UPDATE_ENDPOINT } from './lib/build_settings.mjs';
import { PROGRAM, waitFor, withDesktop } from './lib/desktop.mjs';
import { LoopbackHttpsServer } from './lib/loopback_https_server.mjs';
import { connectPage } from './lib/page.mjs';
import { makeTestAuthority } from './lib/test_authority.mjs';

const run = promisify(execFile);
const repo = fileURLToPath(new URL('../../../', import.meta.url));
// The programs built with the throw-away key: this version and the next.
const programs = JSON.parse(readFileSync(join(dirname(PROGRAM), 'update-test/settings.json'), 'utf8'));
const endpoint = new URL(UPDATE_ENDPOINT);

/** Installs the throw-away-key program as scripts/run --install does; resolves with the layout's root. */
async function installProgram(desktop) {
  await run('bash', ['-c', 'source "$1/scripts/lib.sh" && source "$1/scripts/installed_layout.sh" && ' +
                           'install_version "$2" "$3" && register_desktop_entry "$(installed_program)"',
                     'bash', repo, programs.program, programs.version], { env: desktop.env() });
  return join(desktop.home, '.local/share/quillmar');
}

/** A tar.gz of a version folder holding `program` as quillmar (and `padding` bytes of zeros). */
async function makeArchive(dir, name, program, { padding } = {}) {
  const folder = join(dir, name);
  await mkdir(folder, { recursive: true });
  await copyFile(program, join(folder, 'quillmar'));
  await chmod(join(folder, 'quillmar'), 0o755);
  if (padding) await run('truncate', ['-s', padding, join(folder, 'padding')]);
  const archive = join(dir, `${name}.tar.gz`);
  await run('sh', ['-c', 'tar -C "$1" -cf - . | gzip -1 > "$2"', 'sh', folder, archive]);
  return archive;
}

/** The minisign signature text of `archive`, with the trusted comment the installer requires. */
async function sign(archive, version, secretKey = programs.secret_key) {
  const signature = `${archive}.minisig`;
  await run('minisign', ['-S', '-s', secretKey, '-m', archive, '-x', signature, '-t', `quillmar ${version}`]);
  return readFile(signature, 'utf8');
}

/** Serves a manifest offering `version` with `archive` (its bytes as given) and `signature`. */
function publish(server, { version, archive, signature }) {
  const path = `/updates/quillmar-${version}.tar.gz`;
  server.serve(path, archive);
  server.serve(endpoint.pathname, JSON.stringify({
    version, archive: `https://${endpoint.hostname}${path}`, signature,
  }));
}

async function invoke(page, command) {
  const reply = await page.call('invoke', command, '{}');
  assert.equal(reply.kind, 'json', `${command}: ${reply.data}`);
  return JSON.parse(reply.data);
}

/** The installed program, reaching `server`, with its page's raw channel open. */
async function startInstalled(desktop, root, server) {
  const app = await desktop.launch({ program: join(root, 'current/quillmar'), env: server.env() });
  const page = await connectPage(app);
  await page.openRawChannel();
  return { app, page };
}

/** Process ids of programs running from `executable`. */
async function runningFrom(executable) {
  const found = [];
  for (const pid of await readdir('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      if ((await readlink(`/proc/${pid}/exe`)) === executable) found.push(Number(pid));
    } catch {
      // Gone already, or not ours to read.
    }
  }
  return found;
}

/** `current`'s target and the folders in versions/, hidden ones included. */
async function layoutState(root) {
  return { current: await readlink(join(root, 'current')), versions: (await readdir(join(root, 'versions'))).sort() };
}

async function startServer(desktop) {
  const authority = await makeTestAuthority(desktop.root, [endpoint.hostname]);
  return LoopbackHttpsServer.start({ authority, host: endpoint.hostname });
}

test('the installed program checks, installs, restarts and runs the next version', { timeout: 120_000 }, () =>
  withDesktop(async (desktop) => {
    const root = await installProgram(desktop);
    const entry = await readFile(join(desktop.home, '.local/share/applications/quillmar.desktop'), 'utf8');
    assert.match(entry, new RegExp(`^Exec=${join(root, 'current/quillmar')} %u$`, 'm'));
    assert.deepEqual(await layoutState(root), { current: `versions/${programs.version}`, versions: [programs.version] });

    const server = await startServer(desktop);
    const next = join(root, 'versions', programs.next_version, 'quillmar');
    let relaunched = [];
    try {
      const archive = await makeArchive(desktop.root, 'next', programs.next_program);
      publish(server, { version: programs.next_version, archive: await readFile(archive),
                        signature: await sign(archive, programs.next_version) });
      const { app, page } = await startInstalled(desktop, root, server);
      assert.equal((await invoke(page, 'app_info')).version, programs.version);
      assert.deepEqual(await invoke(page, 'check_for_update'), { kind: 'available', version: programs.next_version });
      assert.equal(await invoke(page, 'install_update'), 'installed');
      assert.deepEqual(await layoutState(root), {
        current: `versions/${programs.next_version}`, versions: [programs.version, programs.next_version].sort(),
      });
      // The page goes down with the program, so the restart's answer may never arrive: the
      // program's exit and the next version's start are what count.
      await page.evaluate(`void window.__raw.call('invoke', 'restart_for_update', '{}')`).catch(() => {});
      assert.deepEqual(await app.exit(), { code: 0, signal: null });

      // The restart started the next version's program through `current`. Its debugging port
      // was still the exiting program's when it started, so it is asked through a new launch.
      relaunched = await waitFor('the next version to start', async () => {
        const found = await runningFrom(next);
        return found.length === 1 && found;
      });
      assert.doesNotMatch(app.stderr, /restart failed/);
      process.kill(relaunched[0], 'SIGTERM');
      await waitFor('the restarted program to end', async () => (await runningFrom(next)).length === 0);

      const again = await startInstalled(desktop, root, server);
      assert.equal((await invoke(again.page, 'app_info')).version, programs.next_version);
      assert.deepEqual(await runningFrom(next), [again.app.child.pid]);
      assert.deepEqual(await invoke(again.page, 'check_for_update'), { kind: 'up_to_date' });
    } finally {
      // Started by the program, not by the test: it goes too, should the test end early.
      for (const pid of await runningFrom(next)) {
        if (relaunched.includes(pid)) process.kill(pid, 'SIGKILL');
      }
      await server.close();
    }
  }));

test('a tampered archive and one signed with another key are refused, and current stays', { timeout: 120_000 }, () =>
  withDesktop(async (desktop) => {
    const root = await installProgram(desktop);
    const server = await startServer(desktop);
    try {
      const archive = await makeArchive(desktop.root, 'next', programs.next_program);
      const bytes = await readFile(archive);
      const signature = await sign(archive, programs.next_version);
      const tampered = Buffer.from(bytes);
      tampered[Math.floor(tampered.length / 2)] ^= 0x01;

      const otherDir = join(desktop.root, 'other-key');
      await mkdir(otherDir);
      await run('minisign', ['-G', '-W', '-p', join(otherDir, 'other.pub'), '-s', join(otherDir, 'other.key')]);
      const otherSigned = join(otherDir, 'next.tar.gz');
      await writeFile(otherSigned, bytes);

      const { page } = await startInstalled(desktop, root, server);
      const cases = [
        ['a tampered archive', { archive: tampered, signature }],
        ['another key', { archive: bytes, signature: await sign(otherSigned, programs.next_version, join(otherDir, 'other.key')) }],
        ['a signature for another version', { archive: bytes, signature: await sign(archive, programs.version) }],
      ];
      for (const [why, served] of cases) {
        publish(server, { version: programs.next_version, ...served });
        assert.deepEqual(await invoke(page, 'check_for_update'), { kind: 'available', version: programs.next_version }, why);
        assert.equal(await invoke(page, 'install_update'), 'failed', why);
        assert.deepEqual(await layoutState(root), { current: `versions/${programs.version}`, versions: [programs.version] }, why);
        assert.deepEqual(await page.call('invoke', 'restart_for_update', '{}'), { kind: 'error', data: 'no_update_installed' }, why);
      }
      assert.equal((await invoke(page, 'app_info')).version, programs.version);
    } finally {
      await server.close();
    }
  }));

test('an install killed while it unpacks leaves the installed program working', { timeout: 180_000 }, () =>
  withDesktop(async (desktop) => {
    const root = await installProgram(desktop);
    const server = await startServer(desktop);
    try {
      // Zeros compress to almost nothing and take a while to write back out.
      const heavy = await makeArchive(desktop.root, 'heavy', programs.next_program, { padding: '384M' });
      publish(server, { version: programs.next_version, archive: await readFile(heavy),
                        signature: await sign(heavy, programs.next_version) });
      const first = await startInstalled(desktop, root, server);
      assert.deepEqual(await invoke(first.page, 'check_for_update'), { kind: 'available', version: programs.next_version });

      // Killed the moment the staging folder appears: the archive is verified and being unpacked.
      let killed = false;
      const watcher = watch(join(root, 'versions'), (_, name) => {
        if (name === '.staging' && !killed) {
          killed = true;
          first.app.child.kill('SIGKILL');
        }
      });
      try {
        first.page.call('invoke', 'install_update', '{}').catch(() => {});
        assert.equal((await first.app.exit(60_000)).signal, 'SIGKILL');
      } finally {
        watcher.close();
      }
      assert.ok(killed, 'the install was killed while it unpacked');
      assert.deepEqual(await layoutState(root), {
        current: `versions/${programs.version}`, versions: ['.staging', programs.version].sort(),
      });

      const second = await startInstalled(desktop, root, server);
      assert.equal((await invoke(second.page, 'app_info')).version, programs.version);
      const archive = await makeArchive(desktop.root, 'next', programs.next_program);
      publish(server, { version: programs.next_version, archive: await readFile(archive),
                        signature: await sign(archive, programs.next_version) });
      assert.deepEqual(await invoke(second.page, 'check_for_update'), { kind: 'available', version: programs.next_version });
      assert.equal(await invoke(second.page, 'install_update'), 'installed');
      assert.deepEqual(await layoutState(root), {
        current: `versions/${programs.next_version}`, versions: [programs.version, programs.next_version].sort(),
      });
      assert.ok(!existsSync(join(root, 'versions/.staging')));
    } finally {
      await server.close();
    }
  }));
