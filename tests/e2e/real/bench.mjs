// The start-up benchmark of the real program (run by scripts/bench), against a floor: the same
// program and web view showing an empty page with one empty script (QUILLMAR_BENCH_FLOOR=1).
//
// Each variant runs on its own virtual display with one home kept across its runs (as a user's
// is), after one warm-up launch that is not counted. Per run:
// - launch -> first script: from the instant before the program is spawned to the instant the
//   page's scripts start, which for the module scripts both pages have is when parsing ends
//   (the navigation entry's domInteractive, on the page's wall-clock time origin);
// - launch -> scripts done: the same to DOMContentLoaded, which waits for those scripts to run;
// - memory: the summed proportional set size (PSS) of the program and all its helper processes,
//   5 s after the launch, with the popover hidden.
// Timings are read over the debugging port after the memory is taken, so the reading does not
// disturb either figure.
import { readFile, readdir } from 'node:fs/promises';

import { Desktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const RUNS = Math.max(5, Number(process.env.QUILLMAR_BENCH_RUNS ?? 5));
const SETTLE_MS = 5_000;

async function children(pid) {
  const tasks = await readdir(`/proc/${pid}/task`).catch(() => []);
  const found = [];
  for (const task of tasks) {
    const text = await readFile(`/proc/${pid}/task/${task}/children`, 'utf8').catch(() => '');
    found.push(...text.split(/\s+/).filter(Boolean).map(Number));
  }
  return found;
}

async function processTree(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; ++i) all.push(...(await children(all[i])));
  return all;
}

// PSS and USS (private pages only) of the whole process tree, in KiB.
async function summedMemoryKiB(pid) {
  const total = { pss: 0, uss: 0 };
  const field = (text, name) => Number(text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
  for (const each of await processTree(pid)) {
    const rollup = await readFile(`/proc/${each}/smaps_rollup`, 'utf8').catch(() => '');
    total.pss += field(rollup, 'Pss');
    total.uss += field(rollup, 'Private_Clean') + field(rollup, 'Private_Dirty');
  }
  return total;
}

async function once(desktop, env) {
  const launchedAt = performance.timeOrigin + performance.now();
  const app = await desktop.launch({ env });
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  if (!app.running) throw new Error(`the program ended; stderr:\n${app.stderr}`);
  const memory = await summedMemoryKiB(app.child.pid);
  const page = await connectPage(app);
  const timing = await page.evaluate(`(() => {
    const [navigation] = performance.getEntriesByType('navigation');
    return { origin: performance.timeOrigin, interactive: navigation.domInteractive,
             loaded: navigation.domContentLoadedEventStart };
  })()`);
  await page.close();
  await app.stop();
  desktop.launches = [];
  return {
    firstScript: timing.origin + timing.interactive - launchedAt,
    scriptsDone: timing.origin + timing.loaded - launchedAt,
    pssMiB: memory.pss / 1024,
    ussMiB: memory.uss / 1024,
  };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const variants = {
  interface: { QUILLMAR_BENCH_FLOOR: '0' },
  floor: { QUILLMAR_BENCH_FLOOR: '1' },
};

const desktops = {};
const samples = {};
try {
  for (const [name, env] of Object.entries(variants)) {
    desktops[name] = await Desktop.start();
    samples[name] = [];
    await once(desktops[name], env);  // warm-up: the profile directory and the file cache
  }
  // Alternating, so that a slow moment of the machine falls on both.
  for (let run = 0; run < RUNS; ++run) {
    for (const [name, env] of Object.entries(variants)) {
      samples[name].push(await once(desktops[name], env));
    }
  }
} finally {
  for (const desktop of Object.values(desktops)) await desktop.stop();
}

const rows = [
  ['launch -> first script (ms)', 'firstScript', 1],
  ['launch -> scripts done (ms)', 'scriptsDone', 1],
  ['summed PSS, hidden, 5 s (MiB)', 'pssMiB', 1],
  ['  of it private (USS, MiB)', 'ussMiB', 1],
];
console.log(`Quillmar start-up benchmark: medians of ${RUNS} runs each`);
console.log(`${''.padEnd(32)}${'interface'.padStart(10)}${'floor'.padStart(10)}${'ratio'.padStart(8)}`);
for (const [label, key] of rows) {
  const ours = median(samples.interface.map((s) => s[key]));
  const floor = median(samples.floor.map((s) => s[key]));
  console.log(`${label.padEnd(32)}${ours.toFixed(1).padStart(10)}${floor.toFixed(1).padStart(10)}${(ours / floor).toFixed(2).padStart(8)}`);
}
console.log('targets: first script under 250 ms and within 1.2 x the floor; memory within 1.1 x the floor');
console.log('(PSS splits shared libraries among every process mapping them, so other web engine programs');
console.log(' running at the same time lower it: compare figures from a quiet machine.)');
