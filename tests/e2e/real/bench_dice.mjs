// The three-dimensional dice benchmark of the real program (a step of scripts/bench): a 20-piece
// throw at the large tier (720 px) on software GL under Xvfb. Per throw: frames drawn per second
// from the throw's start to its finish, and the time from the roll to the dice resting (the card
// shows the values) and to the throw finishing. Also the idle memory of all the program's processes
// with 3D on, after the package was prepared and after a throw, and whether the page's launch path
// carries the dice chunk (it must not: only a dynamic import names it). A benchmark, not a test: it reports what it measured.
import { Desktop, PANEL_HEIGHT, waitFor } from './lib/desktop.mjs';
import { onDiceBox } from './lib/dice_scene.mjs';
import { median } from './lib/median.mjs';
import { ENTER, connectPage } from './lib/page.mjs';
import { summedMemoryKiB } from './lib/process_memory.mjs';

const THROWS = Math.max(3, Number(process.env.QUILLMAR_BENCH_THROWS ?? 5));
const SETTLE_MS = 5_000;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const mib = (kib) => (kib / 1024).toFixed(1);

// Counts the frames the package draws, and notes when the card shows the values and when the throw
// finishes, from the instant of the roll.
const WATCH = `(() => {
  const watch = { start: performance.now(), frames: [], rest: null, finished: null, rolling: false };
  window.__diceBench = watch;
  const look = () => {
    const total = document.querySelector('output[aria-label="Total"]')?.textContent;
    const tray = document.querySelector('.dice-tray')?.dataset.trayState;
    watch.rolling ||= tray === 'rolling';
    if (watch.rest === null && watch.rolling && total !== 'Rolling…') watch.rest = performance.now();
    if (watch.finished === null && watch.rolling && tray === 'settled') watch.finished = performance.now();
    if (watch.finished === null || watch.rest === null) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})()`;

// Runs in the page.
async function readLaunchPath() {
  const read = (url) =>
    new Promise((resolve, reject) => {
      const request = new XMLHttpRequest();
      request.open('GET', url);
      request.onload = () => resolve(request.responseText);
      request.onerror = () => reject(new Error(`cannot read ${url}`));
      request.send();
    });
  const html = await read('/index.html');
  const entry = await read(document.querySelector('script[type="module"]').src);
  return {
    inPage: html.includes('dice-box'),
    statically: /(?:^|[;\n])\s*import\s*(?:[^('"`]*from\s*)?['"`][^'"`]*dice-box/.test(entry),
    dynamically: /import\(['"`][^'"`]*dice-box/.test(entry),
  };
}

async function throwOnce(page) {
  await page.evaluate(`${WATCH}; document.querySelector('button[title="Reroll (R)"]').click()`);
  await waitFor('the throw to finish', () => page.evaluate(`window.__diceBench.finished !== null && window.__diceBench.rest !== null`), 30_000);
  const watch = await page.evaluate('window.__diceBench');
  const frames = watch.frames.filter((t) => t <= watch.finished);
  const drawing = frames.length > 1 ? frames[frames.length - 1] - frames[0] : 0;
  return {
    fps: drawing > 0 ? ((frames.length - 1) * 1000) / drawing : 0,
    rest: watch.rest - watch.start,
    finished: watch.finished - watch.start,
  };
}

const desktop = await Desktop.start({ workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` });
try {
  const app = await desktop.launch();
  const page = await connectPage(app);
  await waitFor('the starter favourites', () => page.evaluate(`document.querySelectorAll('.favorite-name').length === 3`));
  const popover = await desktop.popoverWindow();
  const icon = await desktop.trayIconCentre();
  await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '1']);
  await waitFor('the popover to show', () => desktop.isMapped(popover));
  await waitFor('the dice prepared', () => page.evaluate(`document.querySelector('.dice-scene canvas') !== null`));
  // The web view keeps no resource timings for its own scheme, so the launch path is read instead:
  // the page and its entry script must not name the dice chunk but through a dynamic import.
  const launchPath = await page.evaluate(`(${readLaunchPath})()`);
  await pause(SETTLE_MS);
  const warmed = await summedMemoryKiB(app.child.pid);

  // The first throw of 20d6 from the builder; the tray is then at the large tier.
  await page.press('Custom roll →');
  await waitFor('the builder', () => page.evaluate(`document.querySelector('h1').textContent === 'Custom roll'`));
  await page.type('Expression', '20d6');
  await page.key(ENTER);
  await waitFor('the first throw to finish', () => page.evaluate(`document.querySelector('.dice-tray')?.dataset.trayState === 'settled'`), 30_000);
  const width = await page.evaluate('innerWidth');
  await pause(SETTLE_MS);
  const once = await summedMemoryKiB(app.child.pid);
  // Every frame the package draws is counted through its own renderer.
  await onDiceBox(page, `(box) => {
    const renderer = box.renderer;
    const draw = renderer.render.bind(renderer);
    renderer.render = (scene, camera) => {
      window.__diceBench?.frames.push(performance.now());
      draw(scene, camera);
    };
  }`);

  const throws = [];
  for (let i = 0; i < THROWS; i++) {
    throws.push(await throwOnce(page));
    await pause(500);
  }
  await pause(SETTLE_MS);
  const thrown = await summedMemoryKiB(app.child.pid);
  await page.close();

  console.log(`Quillmar 3D dice benchmark: 20d6 (20 pieces) at ${width} px, software GL, ${THROWS} throws`);
  const rows = [
    ['frames per second while throwing (median)', median(throws.map((t) => t.fps)).toFixed(1)],
    ['frames per second while throwing (lowest)', Math.min(...throws.map((t) => t.fps)).toFixed(1)],
    ['roll -> dice at rest, values shown (median ms)', median(throws.map((t) => t.rest)).toFixed(0)],
    ['roll -> throw finished (median ms)', median(throws.map((t) => t.finished)).toFixed(0)],
    ['summed PSS, 3D prepared, no throw yet (MiB)', mib(warmed.pss)],
    ['summed PSS, 3D on, 5 s after one throw (MiB)', mib(once.pss)],
    ['summed PSS, 3D on, 5 s after all throws (MiB)', mib(thrown.pss)],
    ['  of it private (USS, MiB)', mib(thrown.uss)],
    ['3D chunk on the launch path (page or static import)', launchPath.inPage || launchPath.statically ? 'yes' : 'no'],
    ['3D chunk loaded by a dynamic import', launchPath.dynamically ? 'yes' : 'no'],
  ];
  for (const [label, value] of rows) console.log(`${label.padEnd(50)}${String(value).padStart(10)}`);
  console.log('targets: at least 30 frames per second; the 3D chunk off the launch path (the start-up figures above');
  console.log(' are then those of the page without it)');
} finally {
  await desktop.stop();
}
