// The processor time of a program and every process it started, read from /proc.
import { readFile } from 'node:fs/promises';
import { processTree } from './process_memory.mjs';

const TICKS_PER_SECOND = 100;  // USER_HZ, the unit of /proc/<pid>/stat's times on Linux

/** The user and system time, in ms, that the process tree under `pid` has used so far, by process id. */
export async function treeCpuMs(pid) {
  const used = new Map();
  for (const [each] of await processTree(pid)) {
    const stat = await readFile(`/proc/${each}/stat`, 'utf8').catch(() => '');
    // The fields after the command name, which is in parentheses and may hold spaces.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.length > 12) used.set(each, ((Number(fields[11]) + Number(fields[12])) * 1000) / TICKS_PER_SECOND);
  }
  return used;
}

/** The time the tree used between two readings of `treeCpuMs`, in ms; a process that ended in between counts as nothing. */
export function cpuMsBetween(before, after) {
  let sum = 0;
  for (const [pid, ms] of after) sum += ms - (before.get(pid) ?? 0);
  return sum;
}
