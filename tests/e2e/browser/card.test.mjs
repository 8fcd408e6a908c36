// The result card and the last custom roll in Chromium: boxes that keep their width whatever the
// dice show, readable dropped dice, and a long custom roll that keeps its mode word.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, launchBrowser, loadedState } from './support.mjs';

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

const MINUS = '\u2212';
const shown = (value) => (value < 0 ? `${MINUS}${-value}` : String(value));

// Each expression is rolled once per draw, at the extremes of what it can give.
const EXTREMES = [
  { expression: '1d20', draws: [[7], [17], [20]], totals: [7, 17, 20] },
  { expression: '1d100', draws: [[1], [100]], totals: [1, 100] },
  { expression: '1d20-1d20', draws: [[20, 1], [1, 20]], totals: [19, -19] },
  { expression: '100d100', draws: [Array(100).fill(1), Array(100).fill(100)], totals: [100, 10000] },
];

/** Border-box widths of the card's faces and total. */
function boxes(page) {
  return page.evaluate(() => ({
    faces: [...new Set([...document.querySelectorAll('.last-roll .face')].map((face) => face.getBoundingClientRect().width))],
    signedFace: document.querySelectorAll('.last-roll .face')[1]?.getBoundingClientRect().width ?? null,
    total: document.querySelector('.last-roll output').getBoundingClientRect().width,
    overflowing: [...document.querySelectorAll('.last-roll .face, .last-roll output')].filter((box) => box.scrollWidth > box.clientWidth).length,
  }));
}

test('faces and totals keep their width across the extremes of an expression', async () => {
  const { page, fake } = await harness.open(backend(), { faces: EXTREMES.flatMap((c) => c.draws.flat()) });
  await page.locator('.favorite-row').first().waitFor();
  for (const { expression, totals } of EXTREMES) {
    const seen = [];
    for (const [at, total] of totals.entries()) {
      if (at === 0) {
        await fake.reply('take_pending_roll', { kind: 'roll', expression });
        await fake.send('pending-roll', null);
      } else {
        await page.keyboard.press('r');
      }
      await page.waitForFunction((text) => document.querySelector('.last-roll output')?.textContent === text, shown(total));
      seen.push(await boxes(page));
    }
    const [first] = seen;
    for (const box of seen) {
      assert.deepEqual(box, first, `${expression}: ${JSON.stringify(seen)}`);
      assert.equal(box.overflowing, 0, expression);
      assert.equal(box.faces.length, expression === '1d20-1d20' ? 2 : 1, `${expression}: faces of one die differ`);
      assert.ok(box.faces.every((width) => width >= 23) && box.total >= 58, `${expression}: ${JSON.stringify(box)}`);
    }
    // The face of a subtracted d20 has room for its minus sign.
    if (expression === '1d20-1d20') assert.ok(first.signedFace > first.faces[0], JSON.stringify(first));
  }
  assert.deepEqual(fake.problems, []);
  await page.close();
});

/** WCAG contrast of two "rgb(r, g, b)" colours. */
function contrast(a, b) {
  const luminance = (color) => {
    const [r, g, bl] = color.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

test('a dropped die reads at 4.5:1 or more anywhere on the card', async () => {
  const { page, fake } = await harness.open(backend(), { faces: [17, 9] });
  await page.getByRole('button', { name: 'Roll Longsword with advantage' }).click();
  await page.locator('.face.dropped').waitFor();
  const { ink, transparent, card } = await page.evaluate(() => {
    const face = getComputedStyle(document.querySelector('.face.dropped'));
    return {
      ink: face.color,
      transparent: face.backgroundColor === 'rgba(0, 0, 0, 0)',
      card: getComputedStyle(document.querySelector('.last-roll')).backgroundImage.match(/rgba?\([^)]*\)/g),
    };
  });
  assert.ok(transparent, 'the dropped face shows the card through it');
  assert.equal(card.length, 2);
  for (const ground of card) assert.ok(contrast(ink, ground) >= 4.5, `${ink} on ${ground}: ${contrast(ink, ground).toFixed(2)}`);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('a long last custom roll cuts its name and keeps its mode word in view', async () => {
  const lastCustom = { name: 'Sneak attack on the goblin chieftain', expression: '1d20+4', mode: 'disadvantage' };
  const { page, fake } = await harness.open(backend({ load_state: loadedState({ lastCustom }) }), { faces: [12, 5] });
  const button = page.getByRole('button', { name: 'Roll your last custom roll again: Sneak attack on the goblin chieftain, 1d20+4, with disadvantage' });
  await button.waitFor();
  assert.equal((await button.textContent()).trim(), 'Roll Sneak attack on the goblin chieftain · Dis');
  const look = await page.evaluate(() => {
    const box = document.querySelector('.last-custom').getBoundingClientRect();
    const name = document.querySelector('.last-custom-name');
    const mode = document.querySelector('.last-custom-mode');
    const word = mode.getBoundingClientRect();
    return {
      nameCut: name.scrollWidth > name.clientWidth && getComputedStyle(name).textOverflow === 'ellipsis',
      mode: mode.textContent,
      modeWhole: mode.scrollWidth <= mode.clientWidth,
      modeInside: word.left >= box.left && word.right <= box.right + 0.5 && word.width > 0,
      oneLine: box.height < 40,
    };
  });
  assert.deepEqual(look, { nameCut: true, mode: ' · Dis', modeWhole: true, modeInside: true, oneLine: true });
  await page.screenshot({ path: '/tmp/quillmar-web-last-custom.png' });
  await button.click();
  await page.locator('.result-title', { hasText: 'Sneak attack on the goblin chieftain' }).waitFor();
  assert.equal(await page.locator('output[aria-label="Total"]').textContent(), '9');
  assert.deepEqual(fake.problems, []);
  await page.close();
});
