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

// Every process under `pid` with its parent.
export async function processTree(pid) {
  const all = [[pid, 0]];
  for (let i = 0; i < all.length; ++i) all.push(...(await children(all[i][0])).map((child) => [child, all[i][0]]));
  return all;
}

async function typeArgument(pid) {
  const args = (await readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '')).split('\0');
  return args.find((arg) => arg.startsWith('--type='))?.slice(7) ?? 'other';
}

// What a process of the tree is: the program itself is "main", a web engine helper goes by its
// --type= argument; what a zygote forks keeps the zygote's arguments, so it is named apart.
async function processKind(pid, root, parent) {
  if (pid === root) return 'main';
  const type = await typeArgument(pid);
  if (type === 'zygote' && parent !== root && (await typeArgument(parent)) === 'zygote') {
    return 'forked by the zygote (renderer)';
  }
  return type;
}

// The software GL driver's own files (llvmpipe and the LLVM it compiles shaders with): what a
// machine with a GPU driver does not map.
const SOFTWARE_GL = /\/(libLLVM-[^/]*|dri\/[^/]*|libgallium[^/]*|libglapi[^/]*|libGLX_mesa[^/]*)$/;

async function softwareGlPssKiB(pid) {
  const text = await readFile(`/proc/${pid}/smaps`, 'utf8').catch(() => '');
  let counted = false;
  let sum = 0;
  for (const line of text.split('\n')) {
    if (/^[0-9a-f]+-[0-9a-f]+ /.test(line)) counted = SOFTWARE_GL.test(line.trim());
    else if (counted && line.startsWith('Pss:')) sum += Number(line.match(/(\d+)/)[1]);
  }
  return sum;
}

/**
 * Summed PSS and USS (private pages only) of the process tree under `pid`, in KiB; PSS also by
 * kind of process, and the PSS of the software GL driver's files.
 */
export async function summedMemoryKiB(pid) {
  const total = { pss: 0, uss: 0, softwareGl: 0, byKind: {} };
  const field = (text, name) => Number(text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
  for (const [each, parent] of await processTree(pid)) {
    const rollup = await readFile(`/proc/${each}/smaps_rollup`, 'utf8').catch(() => '');
    const kind = await processKind(each, pid, parent);
    total.pss += field(rollup, 'Pss');
    total.uss += field(rollup, 'Private_Clean') + field(rollup, 'Private_Dirty');
    total.byKind[kind] = (total.byKind[kind] ?? 0) + field(rollup, 'Pss');
    total.softwareGl += await softwareGlPssKiB(each);
  }
  return total;
}
