// The performance report of the real program (run by scripts/bench). Every figure is a median
// of several runs, beside a floor measured in the same run: the same program and web view
// showing an empty page with one empty script (QUILLMAR_BENCH_FLOOR=1).
//
// Each variant runs on its own virtual display with one home kept across its runs (as a user's
// is), after one warm-up launch that is not counted. A launch starts once the program before it
// has ended, its writes have reached the disk and a second has passed. Per run:
// - launch -> first script: from the instant before the program is spawned to the instant the
//   page's scripts start, which for the module scripts both pages have is when parsing ends
//   (the navigation entry's domInteractive, on the page's wall-clock time origin);
// - launch -> scripts done: the same to DOMContentLoaded, which waits for those scripts to run;
//   for the interface, split at its marks: from the first script to every module loaded and run
//   (fetching, compiling and running the bundle), and the mounting of the interface;
// - memory: the summed proportional set size (PSS) of the program and all its helper processes,
//   with the popover hidden: 5 s after the launch, and again 3 s after it was shown once (for
//   the interface: shown, one d20 rolled, hidden); of it, what the software GL driver's own
//   files (llvmpipe, LLVM) take;
// - the same idle memory once more for the interface and the floor with the web view drawn
//   without GL (Qt Quick's software backend, which leaves the page without WebGL, so 3D is
//   unavailable there): how much of the difference is the page's and how much is GL's;
// - tray click -> visible and painted (the first showing, and again as the third), main
//   shortcut -> visible and painted (the second showing): from the instant before
//   xdotool is started to the page's visibilitychange (visible) and to the second animation
//   frame after it (painted). xdotool's own start is measured too and printed, not subtracted.
//   For the first showing, the longest time between two animation frames in its first half
//   second too (that showing alone is held open for it): work that holds the page up just
//   after it is painted;
// - the processor time all the program's processes use from the second hiding (by the
//   shortcut, long after the d20) to 1 s later: hiding should cost next to nothing.
// Then the in-page benchmark (QUILLMAR_PERF=1, its PERF line) and the evaluation throughput of
// the roll code alone (web/: vitest bench).
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { Desktop, PROGRAM, waitFor } from './lib/desktop.mjs';
import { median } from './lib/median.mjs';
import { cpuMsBetween, treeCpuMs } from './lib/process_cpu.mjs';
import { summedMemoryKiB } from './lib/process_memory.mjs';
import { connectPage } from './lib/page.mjs';

const RUNS = Math.max(5, Number(process.env.QUILLMAR_BENCH_RUNS ?? 5));
const SETTLE_MS = 5_000;
const SHOWN_SETTLE_MS = 3_000;
const execute = promisify(execFile);
const webDir = fileURLToPath(new URL('../../../web/', import.meta.url));
const now = () => performance.timeOrigin + performance.now();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Resolves (in the page) with when the page next becomes visible and when two frames later it
// has been painted, on the page's wall clock. With `longestFrame`, it then waits out the
// showing's first half second and adds the longest time between two animation frames in it.
const watchShown = (longestFrame) => `window.__benchShown = new Promise((resolve) => {
  const seen = () => {
    if (document.visibilityState !== 'visible') return;
    document.removeEventListener('visibilitychange', seen);
    const shownAt = performance.now();
    const visible = performance.timeOrigin + shownAt;
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const painted = performance.timeOrigin + performance.now();
      if (!${longestFrame}) return resolve({ visible, painted });
      let last = shownAt, longest = 0;
      const frame = (at) => {
        longest = Math.max(longest, at - last);
        last = at;
        if (at - shownAt < 500) requestAnimationFrame(frame);
        else resolve({ visible, painted, longestFrame: longest });
      };
      requestAnimationFrame(frame);
    }));
  };
  document.addEventListener('visibilitychange', seen);
}), document.visibilityState`;

// From the instant before `xdotool args` starts to visible and to painted, in ms (and, with
// `longestFrame`, the showing's longest frame).
async function timeShowing(desktop, page, popover, args, { longestFrame = false } = {}) {
  const state = await page.evaluate(watchShown(longestFrame));
  if (state !== 'hidden') throw new Error(`the page is ${state} before it is shown`);
  const started = now();
  await desktop.x(['xdotool', ...args]);
  const shown = await waitFor(`the page to be shown by xdotool ${args.join(' ')}`,
    () => page.evaluate('Promise.race([window.__benchShown, new Promise((resolve) => setTimeout(resolve, 1000))])'));
  await waitFor('the popover to be mapped', () => desktop.isMapped(popover));
  return { ...shown, visible: shown.visible - started, painted: shown.painted - started };
}

async function hideWith(desktop, page, popover, args) {
  await desktop.x(['xdotool', ...args]);
  await waitFor('the popover to be hidden', async () => !(await desktop.isMapped(popover)));
  await waitFor('the page to be hidden', async () => (await page.evaluate('document.visibilityState')) === 'hidden');
}

// What starting xdotool alone costs (it moves the pointer where it already is).
async function xdotoolStart(desktop, icon) {
  const started = now();
  await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y)]);
  return now() - started;
}

// Between launches: what the ended program wrote (its profile, the GL shader cache) reaches the
// disk, and the machine rests, so that the next launch does not start beside that work. Without
// it, of the two interface variants launched one after the other, the second mounted 8 to 17 ms
// slower, whichever it was.
const BETWEEN_LAUNCHES_MS = 1_000;
async function settle() {
  await execute('sync');
  await sleep(BETWEEN_LAUNCHES_MS);
}

async function once(desktop, env, interfacePage) {
  const launchedAt = now();
  const app = await desktop.launch({ env });
  await sleep(SETTLE_MS);
  if (!app.running) throw new Error(`the program ended; stderr:\n${app.stderr}`);
  const memory = await summedMemoryKiB(app.child.pid);
  const page = await connectPage(app);
  try {
    const timing = await page.evaluate(`(() => {
      const [navigation] = performance.getEntriesByType('navigation');
      const mark = (name) => performance.getEntriesByName(name, 'mark')[0]?.startTime ?? null;
      return { origin: performance.timeOrigin, interactive: navigation.domInteractive,
               loaded: navigation.domContentLoadedEventStart,
               modulesRun: mark('quillmar:modules-run'), mounted: mark('quillmar:mounted') };
    })()`);
    const popover = await desktop.popoverWindow();
    const icon = await desktop.trayIconCentre();
    const spawnCost = await xdotoolStart(desktop, icon);
    const tray = await timeShowing(desktop, page, popover, ['click', '1'], { longestFrame: true });
    if (interfacePage) {
      await page.evaluate(`document.querySelector('[aria-label="Roll d20"]').click()`);
      // As a player does: the popover is hidden once the result is shown (the dice at rest), so
      // the later showings measure a showing, not a throw replayed because it was cut short.
      await waitFor('the d20 result', () =>
        page.evaluate(`/^\\d+$/.test(document.querySelector('output[aria-label="Total"]')?.textContent ?? '')`));
    }
    await hideWith(desktop, page, popover, ['click', '1']);
    await sleep(SHOWN_SETTLE_MS);
    const afterShown = await summedMemoryKiB(app.child.pid);
    const shortcut = await timeShowing(desktop, page, popover, ['key', 'alt+shift+d']);
    const beforeHiding = await treeCpuMs(app.child.pid);
    await hideWith(desktop, page, popover, ['key', 'alt+shift+d']);
    await sleep(1_000);  // a tray click right after the popover hid is not taken as a new one
    const hidingCpu = cpuMsBetween(beforeHiding, await treeCpuMs(app.child.pid));
    const trayAgain = await timeShowing(desktop, page, popover, ['click', '1']);
    await hideWith(desktop, page, popover, ['click', '1']);
    return {
      firstScript: timing.origin + timing.interactive - launchedAt,
      scriptsDone: timing.origin + timing.loaded - launchedAt,
      // The interface's own split of it (the floor's page has no marks).
      modulesRun: timing.modulesRun === null ? NaN : timing.modulesRun - timing.interactive,
      mounting: timing.mounted === null ? NaN : timing.mounted - timing.modulesRun,
      trayVisible: tray.visible,
      trayPainted: tray.painted,
      trayLongestFrame: tray.longestFrame,
      trayAgainVisible: trayAgain.visible,
      trayAgainPainted: trayAgain.painted,
      shortcutVisible: shortcut.visible,
      shortcutPainted: shortcut.painted,
      xdotool: spawnCost,
      pssMiB: memory.pss / 1024,
      ussMiB: memory.uss / 1024,
      shownPssMiB: afterShown.pss / 1024,
      softwareGlMiB: memory.softwareGl / 1024,
      hidingCpu,
      byKind: Object.fromEntries(Object.entries(memory.byKind).map(([kind, kib]) => [kind, kib / 1024])),
    };
  } finally {
    await page.close();
    await app.stop();
    desktop.launches = [];
    await settle();
  }
}

// One run of the in-page benchmark: its PERF line's samples, or an error with what it printed.
async function perfOnce(desktop) {
  const app = await desktop.launch({ env: { QUILLMAR_PERF: '1' }, devtools: false });
  try {
    await app.exit(120_000);
  } finally {
    await app.stop();
    desktop.launches = [];
  }
  const line = app.stdout.match(/^PERF (.*)$/m)?.[1];
  if (line === undefined || line.startsWith('failed: ') || line === 'refused') {
    throw new Error(`the in-page benchmark gave no samples: ${line ?? app.stdout}\n${app.stderr}`);
  }
  return JSON.parse(line);
}

// The roll code alone, in Node: the rolls per second of each expression, from the median time.
async function evaluationThroughput() {
  const dir = await mkdtemp(join(tmpdir(), 'quillmar-bench-'));
  try {
    const output = join(dir, 'bench.json');
    await execute('npx', ['vitest', 'bench', '--run', '--outputJson', output], { cwd: webDir });
    const report = JSON.parse(await readFile(output, 'utf8'));
    const rows = report.files.flatMap((file) => file.groups.flatMap((group) => group.benchmarks));
    return rows.map((row) => ({ name: row.name, perMedian: 1000 / row.median, hz: row.hz }));
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// The interface as a first run leaves it (3D on, so the dice scene is warmed up at start), the
// same with 3D switched off in the saved settings, and the floor.
const variants = {
  interface: { env: { QUILLMAR_BENCH_FLOOR: '0' }, page: true },
  'no 3D': { env: { QUILLMAR_BENCH_FLOOR: '0' }, page: true, settings: { threeD: false } },
  floor: { env: { QUILLMAR_BENCH_FLOOR: '1' }, page: false },
  'interface, no GL': { env: { QUILLMAR_BENCH_FLOOR: '0', QT_QUICK_BACKEND: 'software' }, page: true },
  'floor, no GL': { env: { QUILLMAR_BENCH_FLOOR: '1', QT_QUICK_BACKEND: 'software' }, page: false },
};

async function saveSettings(desktop, settings) {
  const header = await readFile(join(dirname(PROGRAM), 'generated/build_settings.h'), 'utf8');
  const dir = join(desktop.home, '.local/share', header.match(/identifier = "([^"]*)"/)[1]);
  await mkdir(dir, { recursive: true });
  await writeFile(join(dir, 'settings.json'), JSON.stringify({ schemaVersion: 2, shortcut: 'Alt+Shift+D', seeded: false, ...settings }));
}

const desktops = {};
const samples = {};
const perfSamples = [];
try {
  for (const [name, variant] of Object.entries(variants)) {
    desktops[name] = await Desktop.start();
    samples[name] = [];
    if (variant.settings) await saveSettings(desktops[name], variant.settings);
    await once(desktops[name], variant.env, variant.page);  // warm-up: the profile directory and the file cache
  }
  // Alternating, so that a slow moment of the machine falls on all.
  for (let run = 0; run < RUNS; ++run) {
    for (const [name, variant] of Object.entries(variants)) {
      samples[name].push(await once(desktops[name], variant.env, variant.page));
      process.stderr.write(`bench: run ${run + 1} of ${name} measured\n`);
    }
  }
  for (let run = 0; run < RUNS; ++run) perfSamples.push(await perfOnce(desktops.interface));
} finally {
  for (const desktop of Object.values(desktops)) await desktop.stop();
}
const throughput = await evaluationThroughput();

const cell = (value, width = 10) => (Number.isFinite(value) ? value.toFixed(1) : '-').padStart(width);
const rows = [
  ['launch -> first script (ms)', 'firstScript'],
  ['launch -> scripts done (ms)', 'scriptsDone'],
  ['  first script -> modules run (ms)', 'modulesRun'],
  ['  mounting the interface (ms)', 'mounting'],
  ['tray click -> visible (ms)', 'trayVisible'],
  ['tray click -> painted (ms)', 'trayPainted'],
  ['  its longest frame, first 0.5 s (ms)', 'trayLongestFrame'],
  ['  3rd showing: visible (ms)', 'trayAgainVisible'],
  ['  3rd showing: painted (ms)', 'trayAgainPainted'],
  ['shortcut -> visible (ms)', 'shortcutVisible'],
  ['shortcut -> painted (ms)', 'shortcutPainted'],
  ['  of these, xdotool start (ms)', 'xdotool'],
  ['CPU time, 2nd hiding + 1 s (ms)', 'hidingCpu'],
  ['summed PSS, hidden, 5 s (MiB)', 'pssMiB'],
  ['  of it private (USS, MiB)', 'ussMiB'],
  ['PSS, hidden after shown (MiB)', 'shownPssMiB'],
  ['  at 5 s, software GL files (MiB)', 'softwareGlMiB'],
];
console.log(`Quillmar performance report: medians of ${RUNS} runs each`);
console.log(`${''.padEnd(34)}${'interface'.padStart(10)}${'no 3D'.padStart(10)}${'floor'.padStart(10)}${'ratio'.padStart(8)}${'no 3D'.padStart(8)}`);
// Runs alternate between the variants, so a run's figures are compared with the floor's of the
// same run: a slow moment of the machine then falls on both sides of the ratio.
const ratioCell = (ratio) => (Number.isFinite(ratio) ? ratio.toFixed(2) : '-').padStart(8);
// A run whose floor figure is 0 gives no ratio.
const pairedRatio = (name, key) =>
  median(samples[name].map((s, run) => s[key] / samples.floor[run][key]).filter(Number.isFinite));
for (const [label, key] of rows) {
  const [ours, no3d, floor] = ['interface', 'no 3D', 'floor'].map((name) => median(samples[name].map((s) => s[key])));
  console.log(`${label.padEnd(34)}${cell(ours)}${cell(no3d)}${cell(floor)}${ratioCell(pairedRatio('interface', key))}${ratioCell(pairedRatio('no 3D', key))}`);
}
console.log('  (ratios: the interface\'s and no 3D\'s over the floor of the same run, median of the runs;');
console.log('   after shown: the interface was shown, rolled one d20 and was hidden, the floor was shown and');
console.log('   hidden; the 3D throw\'s memory is in the dice step below)');
{
  const [ours, floor] = ['interface, no GL', 'floor, no GL'].map((name) => median(samples[name].map((s) => s.pssMiB)));
  const ratio = median(samples['interface, no GL'].map((s, run) => s.pssMiB / samples['floor, no GL'][run].pssMiB));
  console.log(`${'summed PSS, 5 s, drawn without GL'.padEnd(34)}${cell(ours)}${cell(NaN)}${cell(floor)}${ratioCell(ratio)}`);
  console.log('  (Qt Quick\'s software backend: no WebGL there, so the interface tries 3D and finds it unavailable)');
}
console.log('summed PSS at 5 s by process (MiB):');
const all = Object.values(samples).flat();
const kinds = [...new Set(all.flatMap((s) => Object.keys(s.byKind)))].sort();
for (const kind of kinds) {
  const [ours, no3d, floor] = ['interface', 'no 3D', 'floor'].map((name) => median(samples[name].map((s) => s.byKind[kind] ?? 0)));
  console.log(`  ${kind.padEnd(32)}${cell(ours)}${cell(no3d)}${cell(floor)}`);
}

console.log(`in-page benchmark (PERF line, ms; medians of ${RUNS} runs of ${perfSamples[0]?.[0]?.runs ?? '?'} rolls each):`);
console.log(`${''.padEnd(34)}${'p50'.padStart(10)}${'p95'.padStart(10)}${'max'.padStart(10)}`);
for (const [index, expression] of ['1d20', '100d6'].entries()) {
  const of = (key) => median(perfSamples.map((report) => report[index][key]));
  console.log(`  ${expression.padEnd(32)}${cell(of('p50'))}${cell(of('p95'))}${cell(of('max'))}`);
}

console.log('evaluation alone (Node, rolls per second):');
console.log(`${''.padEnd(34)}${'by median'.padStart(10)}${'by mean'.padStart(10)}`);
for (const row of throughput) {
  console.log(`  ${row.name.padEnd(32)}${String(Math.round(row.perMedian)).padStart(10)}${String(Math.round(row.hz)).padStart(10)}`);
}

console.log('targets: first script within 1.10 x the floor, scripts done within 1.2 x; tray click -> painted');
console.log('under 33 ms (median); 1d20 p95 within two frames + 2 ms (35.3 ms at 60 Hz); 100d6 evaluation at');
console.log('100,000 rolls per second or more; memory within 1.10 x the floor.');
console.log('(PSS splits shared libraries among every process mapping them, so other web engine programs');
console.log(' running at the same time lower it; a loaded machine stretches every timing, the mean most:');
console.log(' compare figures from a quiet machine.)');
