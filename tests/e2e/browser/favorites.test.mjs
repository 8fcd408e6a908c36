// The built interface in Chromium, on a fake backend: the custom roll builder, the favourite form
// and the favourites page, by keyboard, pointer and drag.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, launchBrowser, loadedState, SEEDED } from './support.mjs';

const BUILDER_SHOT = '/tmp/quillmar-web-builder.png';
const FORM_SHOT = '/tmp/quillmar-web-favorite-form.png';
const MANAGE_SHOT = '/tmp/quillmar-web-manage-armed.png';

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

function nameOfFocus() {
  const element = document.activeElement;
  if (!element || element === document.body) return '(body)';
  return element.getAttribute('aria-label') ?? element.labels?.[0]?.textContent.trim() ?? element.textContent.trim();
}

/** The focus's name once it is `expected`, or what it is after some frames without it. */
async function focusSettled(page, expected) {
  for (let frame = 0; frame < 30 && (await page.evaluate(nameOfFocus)) !== expected; frame++) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
  return page.evaluate(nameOfFocus);
}

/** Makes the viewport as tall as the page asked, so a screenshot shows the whole popover. */
async function followSizeRequest(page, fake) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const requests = (await fake.calls()).filter((call) => call.name === 'set_popover_size');
  const { width, height } = requests.at(-1).args;
  await page.setViewportSize({ width, height: Math.ceil(height) });
}

/** The ids of the lists sent with save_favorites, in order. */
async function savedOrders(fake) {
  return (await fake.calls()).filter((c) => c.name === 'save_favorites').map((c) => c.args.favorites.map((f) => f.id));
}

const rowNames = (page) => page.locator('.manage-row .row-name').allTextContents();

async function openManage(replies = backend()) {
  const opened = await harness.open(replies, { height: 640 });
  await opened.page.locator('.favorite-row').first().waitFor();
  await opened.page.getByRole('button', { name: 'Manage favorites' }).click();
  await opened.page.locator('h1', { hasText: 'Favorites' }).waitFor();
  return opened;
}

test('the builder composes a roll, rolls it and the home page offers it again', async () => {
  const { page, fake } = await harness.open(backend(), { height: 700, faces: [5, 2] });
  await page.locator('.favorite-row').first().waitFor();
  await page.getByRole('button', { name: 'Custom roll' }).click();
  await page.locator('h1', { hasText: 'Custom roll' }).waitFor();
  assert.equal(await focusSettled(page, 'Expression'), 'Expression');

  await page.getByRole('button', { name: 'Add d6' }).click();
  await page.getByRole('button', { name: 'Add one d6' }).click();
  for (let step = 0; step < 3; step++) await page.getByRole('button', { name: 'Increase modifier' }).click();
  const field = page.getByLabel('Expression');
  assert.equal(await field.inputValue(), '2d6+3');
  assert.equal(await page.getByLabel('Modifier value').textContent(), '+3');
  assert.equal(await page.getByRole('button', { name: 'Advantage', exact: true }).isDisabled(), true);
  await page.getByLabel('What for?').fill('Fire bolt');
  await followSizeRequest(page, fake);
  await page.screenshot({ path: BUILDER_SHOT, omitBackground: true });

  // Enter in a field rolls.
  await page.getByLabel('What for?').press('Enter');
  await page.locator('h1', { hasText: 'Quillmar' }).waitFor();
  await page.locator('.result-title', { hasText: /^Fire bolt$/ }).waitFor();
  const saved = (await fake.calls()).filter((c) => c.name === 'save_last_custom').map((c) => c.args);
  assert.deepEqual(saved, [{ roll: { name: 'Fire bolt', expression: '2d6+3', mode: 'normal' } }]);
  assert.equal(await page.locator('.last-custom').textContent(), 'Roll Fire bolt');
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('a new favourite: its checks, a recorded shortcut, and the home page showing where it landed', async () => {
  const five = [...SEEDED, { id: 'f4', name: 'Four', expression: '1d4', mode: 'normal' }, { id: 'f5', name: 'Five', expression: '1d6', mode: 'normal' }];
  const { page, fake } = await harness.open(backend({ load_state: loadedState({ favorites: five }) }), { height: 760 });
  await page.locator('.favorite-row').first().waitFor();
  await page.getByRole('button', { name: 'Add favorite' }).click();
  await page.locator('h1', { hasText: 'New favorite' }).waitFor();
  assert.equal(await focusSettled(page, 'Expression'), 'Expression');

  await page.getByLabel('Expression').fill('1d20+4');
  await page.getByRole('button', { name: 'Advantage', exact: true }).click();
  await page.getByLabel('Favorite name').fill('  Grapple  ');
  await page.getByLabel('Critical damage').fill('2d8+3');
  await page.getByLabel('Favorite name').press('Enter');
  const alert = page.getByRole('alert');
  assert.equal(await alert.textContent(), 'Add follow-up damage to use critical damage.');

  await page.getByRole('button', { name: 'Set shortcut' }).click();
  await page.keyboard.press('Control+Alt+Digit1');
  await page.locator('.favorite-form kbd', { hasText: 'Control+Alt+1' }).waitFor();
  const check = (await fake.calls()).find((c) => c.name === 'check_favorite_shortcut');
  assert.deepEqual(check.args, { id: '', accelerator: 'Control+Alt+1' });
  await followSizeRequest(page, fake);
  await page.screenshot({ path: FORM_SHOT, omitBackground: true });

  await page.getByLabel('Follow-up damage').fill('1d7');
  await page.getByRole('button', { name: 'Save favorite' }).click();
  assert.equal(await alert.textContent(), 'Follow-up damage: Use d2, d3, d4, d6, d8, d10, d12, d20 or d100.');
  await page.getByLabel('Follow-up damage').fill('1d8+3');
  await page.getByRole('button', { name: 'Save favorite' }).click();

  await page.locator('h1', { hasText: 'Quillmar' }).waitFor();
  assert.equal(await page.locator('.page-number').textContent(), 'Page 2 of 2');
  assert.equal(await focusSettled(page, 'Roll Grapple with advantage'), 'Roll Grapple with advantage');
  const [stored] = (await fake.calls()).filter((c) => c.name === 'save_favorites').map((c) => c.args.favorites.at(-1));
  assert.match(stored.id, /^[0-9a-f-]{36}$/);
  assert.deepEqual({ ...stored, id: undefined }, {
    id: undefined,
    name: 'Grapple',
    expression: '1d20+4',
    mode: 'advantage',
    damage: '1d8+3',
    critical: '2d8+3',
    shortcut: 'Control+Alt+1',
  });
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('a pending roll is dropped while the favourite form is open', async () => {
  const { page, fake } = await harness.open(backend());
  await page.locator('.favorite-row').first().waitFor();
  await page.getByRole('button', { name: 'Add favorite' }).click();
  await page.getByLabel('Favorite name').waitFor();
  await fake.reply('take_pending_roll', { kind: 'roll', expression: '1d6' });
  await fake.send('pending-roll', null);
  await page.waitForFunction(() => window.__quillmarCalls.filter((c) => c.name === 'take_pending_roll').length === 2);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  assert.equal(await page.locator('h1').textContent(), 'New favorite');
  assert.equal(await page.locator('.result-title').count(), 0);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('moving with the arrow buttons keeps the focus on the moved favourite', async () => {
  const { page, fake } = await openManage();
  assert.deepEqual(await rowNames(page), ['Longsword', 'Stealth', 'Fireball']);
  assert.equal(await page.getByRole('button', { name: 'Move Longsword up' }).isDisabled(), true);

  await page.getByRole('button', { name: 'Move Stealth down' }).focus();
  await page.keyboard.press('Enter');
  assert.deepEqual(await rowNames(page), ['Longsword', 'Fireball', 'Stealth']);
  // Now last: its down arrow is disabled, so the focus goes to its up arrow.
  assert.equal(await focusSettled(page, 'Move Stealth up'), 'Move Stealth up');
  await page.keyboard.press('Space');
  assert.deepEqual(await rowNames(page), ['Longsword', 'Stealth', 'Fireball']);
  assert.equal(await focusSettled(page, 'Move Stealth up'), 'Move Stealth up');
  await page.waitForFunction(() => window.__quillmarCalls.filter((c) => c.name === 'save_favorites').length === 2);
  assert.deepEqual(await savedOrders(fake), [
    ['seed-longsword', 'seed-fireball', 'seed-stealth'],
    ['seed-longsword', 'seed-stealth', 'seed-fireball'],
  ]);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('dragging a handle onto a row moves the favourite there; only this list’s drags are taken', async () => {
  const { page, fake } = await openManage();
  const rows = page.locator('.manage-row');
  await rows.nth(2).locator('.drag-handle').dragTo(rows.nth(0));
  assert.deepEqual(await rowNames(page), ['Fireball', 'Longsword', 'Stealth']);
  await rows.nth(0).locator('.drag-handle').dragTo(rows.nth(2));
  assert.deepEqual(await rowNames(page), ['Longsword', 'Stealth', 'Fireball']);

  // Text dragged in from elsewhere is not a move.
  const accepted = await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', 'seed-fireball');
    const row = document.querySelectorAll('.manage-row')[0];
    const over = new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: data });
    row.dispatchEvent(over);
    row.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }));
    return over.defaultPrevented;
  });
  assert.equal(accepted, false);
  assert.deepEqual(await rowNames(page), ['Longsword', 'Stealth', 'Fireball']);

  // A finger drags the same way, with pointer events.
  await page.evaluate(() => {
    const rowsNow = document.querySelectorAll('.manage-row');
    const handle = rowsNow[0].querySelector('.drag-handle');
    const target = rowsNow[1].getBoundingClientRect();
    const at = { clientX: target.left + target.width / 2, clientY: target.top + target.height / 2 };
    const touch = { bubbles: true, cancelable: true, pointerId: 7, pointerType: 'touch', isPrimary: true };
    handle.dispatchEvent(new PointerEvent('pointerdown', { ...touch, clientX: 5, clientY: 5 }));
    handle.dispatchEvent(new PointerEvent('pointermove', { ...touch, ...at }));
    handle.dispatchEvent(new PointerEvent('pointerup', { ...touch, ...at }));
  });
  assert.deepEqual(await rowNames(page), ['Stealth', 'Longsword', 'Fireball']);
  await page.waitForFunction(() => window.__quillmarCalls.filter((c) => c.name === 'save_favorites').length >= 3);
  assert.deepEqual((await savedOrders(fake)).at(-1), ['seed-stealth', 'seed-longsword', 'seed-fireball']);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('removing takes two presses, and every way of looking away disarms', async () => {
  const { page, fake } = await openManage();
  const remove = (name) => page.getByRole('button', { name: `Remove ${name}`, exact: true });
  const confirm = (name) => page.getByRole('button', { name: `Confirm remove ${name}` });

  await remove('Longsword').click();
  assert.equal(await confirm('Longsword').textContent().then((t) => t.trim()), 'Confirm remove');
  assert.equal(await page.evaluate(nameOfFocus), 'Confirm remove Longsword');
  await followSizeRequest(page, fake);
  await page.screenshot({ path: MANAGE_SHOT, omitBackground: true });

  // Escape disarms and is claimed: the popover stays open.
  await page.keyboard.press('Escape');
  await remove('Longsword').waitFor();
  // A press elsewhere.
  await remove('Longsword').click();
  await page.locator('.manage-row .row-name').first().click();
  await remove('Longsword').waitFor();
  // Another row's remove: only one row is armed at a time.
  await remove('Longsword').click();
  await remove('Stealth').click();
  assert.equal(await page.locator('.row-remove.is-armed').count(), 1);
  await confirm('Stealth').waitFor();
  // The focus moving on.
  await page.keyboard.press('Shift+Tab');
  await remove('Stealth').waitFor();
  // The window losing the focus.
  await remove('Stealth').click();
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await remove('Stealth').waitFor();
  assert.deepEqual(await rowNames(page), ['Longsword', 'Stealth', 'Fireball']);
  assert.ok(!(await fake.invoked()).includes('hide_popover'));

  // By keyboard: the focus goes to the remove button now in that place, then to the one before.
  await remove('Stealth').focus();
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.deepEqual(await rowNames(page), ['Longsword', 'Fireball']);
  assert.equal(await focusSettled(page, 'Remove Fireball'), 'Remove Fireball');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.equal(await focusSettled(page, 'Remove Longsword'), 'Remove Longsword');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('.no-favorites').textContent(), 'No favorites yet.');
  assert.equal(await focusSettled(page, 'Add favorite'), 'Add favorite');
  assert.match(await page.getByRole('button', { name: 'Add favorite' }).getAttribute('class'), /primary/);
  await page.waitForFunction(() => window.__quillmarCalls.filter((c) => c.name === 'save_favorites').length === 3);
  assert.deepEqual((await savedOrders(fake)).at(-1), []);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('rows show their shortcut or that it is unavailable; a failed save shows in the status line', async () => {
  const favorites = [
    { ...SEEDED[0], shortcut: 'Control+Alt+1' },
    { ...SEEDED[1], shortcut: 'Control+Alt+2' },
    SEEDED[2],
  ];
  const { page, fake } = await openManage(
    backend({
      load_state: loadedState({ favorites, unavailableShortcuts: ['seed-stealth'] }),
      save_favorites: { error: 'Could not write favorites.json' },
    }),
  );
  assert.deepEqual(await page.locator('.row-shortcut').allTextContents(), ['Control+Alt+1', 'Shortcut unavailable']);
  assert.equal(await page.locator('.row-shortcut').first().getAttribute('title'), 'Shortcut');
  await page.getByRole('button', { name: 'Move Fireball up' }).click();
  await page.locator('.status-line', { hasText: "Couldn't save your last change. It is kept until you quit." }).waitFor();
  assert.deepEqual(await rowNames(page), ['Longsword', 'Fireball', 'Stealth']);
  assert.ok(!(await page.locator('body').textContent()).includes('favorites.json'));
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('editing from the favourites page and returning after an add', async () => {
  const { page, fake } = await openManage();
  await page.getByRole('button', { name: 'Edit Stealth' }).click();
  await page.locator('h1', { hasText: 'Custom roll' }).waitFor();
  assert.equal(await focusSettled(page, 'Favorite name'), 'Favorite name');
  assert.equal(await page.getByLabel('Expression').inputValue(), '1d20+7');
  await page.getByLabel('Favorite name').fill('Sneak');
  await page.getByRole('button', { name: 'Save changes' }).click();
  await page.locator('h1', { hasText: 'Favorites' }).waitFor();
  assert.deepEqual(await rowNames(page), ['Longsword', 'Sneak', 'Fireball']);

  await page.getByRole('button', { name: 'Add favorite' }).click();
  await page.getByLabel('Expression').fill('4d6dl1');
  await page.getByLabel('Favorite name').fill('Ability');
  await page.getByLabel('Favorite name').press('Enter');
  await page.locator('h1', { hasText: 'Favorites' }).waitFor();
  assert.equal(await focusSettled(page, 'Edit Ability'), 'Edit Ability');

  await page.getByRole('button', { name: 'Add favorite' }).click();
  await page.getByRole('button', { name: 'Cancel' }).click();
  await page.locator('h1', { hasText: 'Favorites' }).waitFor();
  assert.equal(await focusSettled(page, 'Add favorite'), 'Add favorite');
  assert.deepEqual(fake.problems, []);
  await page.close();
});
