// The memory of a program and every process it started, read from /proc.
import { readFile, readdir } from 'node:fs/promises';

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

/** Summed PSS and USS (private pages only) of the process tree under `pid`, in KiB. */
export async function summedMemoryKiB(pid) {
  const total = { pss: 0, uss: 0 };
  const field = (text, name) => Number(text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
  for (const each of await processTree(pid)) {
    const rollup = await readFile(`/proc/${each}/smaps_rollup`, 'utf8').catch(() => '');
    total.pss += field(rollup, 'Pss');
    total.uss += field(rollup, 'Private_Clean') + field(rollup, 'Private_Dirty');
  }
  return total;
}
