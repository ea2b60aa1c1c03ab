// Keys and sizes as a person uses them: the history list driven by the arrows and Enter, Escape
// (closes the list, then clears the input, then hides the compact window), and the text-size
// control, measured on the rendered page, which keeps its size after a restart.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { patience, waitFor, waitForReady } from './lib/launcher.mjs';
import { clickClosing, fullPageFromWelcome, inputText, search, waitForInput, waitForText } from './lib/pages.mjs';
import { outputDir } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('keys', { skip: requires.firstMissing(requires.pageSet, requires.settings) });
let program;
let full;

async function shot(page, name) {
  const dir = path.join(outputDir, 'keys');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

const visible = (page, selector) => page.$eval(selector, (e) => e.offsetParent !== null).catch(() => false);

group.test('the history list goes by the arrows, Enter looks up the chosen word, Escape closes it', async () => {
  program = await group.launch();
  full = await fullPageFromWelcome(program, 'māja');
  await waitForText(full, '#dictionary-results', 'house');
  // Only a lookup that stood for more than 3 seconds enters the history.
  await sleep(3_500);
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');

  await full.click('#btn-history');
  await waitFor(() => visible(full, '#history-list'), 'the history list');
  const entries = await full.$$eval('#history-list .history-entry', (all) => all.map((a) => a.innerText));
  assert.deepEqual(entries.slice(0, 2), ['akmens (LV-EN)', 'māja (LV-EN)']);
  const chosen = () => full.$eval('#history-list .history-entry.chosen', (a) => a.innerText);
  // Up from nothing chosen is the last entry; down from the last is the first again.
  await full.keyboard.press('ArrowUp');
  assert.equal(await chosen(), entries[entries.length - 1]);
  await full.keyboard.press('ArrowDown');
  assert.equal(await chosen(), entries[0]);
  await full.keyboard.press('ArrowDown');
  assert.equal(await chosen(), entries[1]);
  await shot(full, 'history-chosen');
  await full.keyboard.press('Enter');
  await waitForInput(full, 'māja');
  await waitForText(full, '#dictionary-results', 'house');
  assert.equal(await visible(full, '#history-list'), false);

  // Escape closes the open list and leaves the input as it is.
  await full.click('#btn-history');
  await waitFor(() => visible(full, '#history-list'), 'the history list');
  await full.keyboard.press('Escape');
  await waitFor(async () => !(await visible(full, '#history-list')), 'the history list to close');
  assert.equal(await inputText(full), 'māja');
});

group.test('on the compact page Escape clears, then hides the window', async () => {
  const mark = program.logMark();
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
  await clickClosing(full, '#btn-compact');
  await program.waitForLog('window shown compact', { since: mark });
  const compact = await program.page('compact/');
  await waitForReady(compact);
  await waitForText(compact, '#dictionary-results', 'stone');
  assert.equal(await compact.evaluate(() => document.visibilityState), 'visible');
  // The pin shows its state (pinned by default), and a click turns it over.
  const pinned = () => compact.$eval('#btn-pin', (b) => b.classList.contains('pinned'));
  assert.equal(await pinned(), true);
  await compact.click('#btn-pin');
  await waitFor(async () => !(await pinned()), 'the pin to show unpinned');
  await compact.click('#btn-pin');
  await waitFor(() => pinned(), 'the pin to show pinned');
  await compact.click('#search-input');
  await compact.keyboard.press('Escape');
  await waitForInput(compact, '');
  assert.equal(await compact.evaluate(() => document.visibilityState), 'visible');
  await compact.keyboard.press('Escape');
  await waitFor(() => compact.evaluate(() => document.visibilityState === 'hidden'), 'the compact window to hide');
  // Hidden, not closed: the window is still there for the hot key and the tray.
  assert.equal(program.logLinesSince(mark).filter((l) => l.startsWith('window closed compact')).length, 0);
  await program.stopCleanly();
});

// The zoom the page is shown at, from the page itself.
const pageZoom = (page) => page.evaluate(() => window.devicePixelRatio);

// Drags the text-size control's thumb to the step like a mouse would, and lets it go there.
async function chooseSize(page, step) {
  const box = await (await page.$('#zoom')).boundingBox();
  const [min, max] = await page.$eval('#zoom', (r) => [Number(r.min), Number(r.max)]);
  const x = box.x + 8 + ((box.width - 16) * (step - min)) / (max - min);
  await page.mouse.click(x, box.y + box.height / 2);
  await waitFor(() => page.$eval('#zoom', (r, s) => Number(r.value) === s, step), `the control at step ${step}`);
}

group.test('each step of the text size changes the page by what its label says', async (t) => {
  if (program && program.running) await program.stop();
  // The default window opens, whichever window was last.
  group.fixture.regAdd(settingsKey, 'ActiveView', 'REG_SZ', 'default');
  program = await group.launch();
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  const base = await pageZoom(welcome);
  await welcome.click('#btn-settings');
  const settings = await program.page('default/dict.settings.html');
  await waitForReady(settings);
  await waitFor(() => settings.$('#zoom'), 'the text-size control');
  const measured = [];
  for (const step of [1, 2, -1, -2, 0]) {
    await chooseSize(settings, step);
    const caption = await settings.$eval('#zoom + .range-caption', (c) => c.innerText);
    const percent = 100 + step * 25;
    assert.equal(caption, `${percent}%`);
    let zoom = 0;
    await waitFor(async () => {
      zoom = (await pageZoom(settings)) / base;
      return Math.abs(zoom - percent / 100) < 0.01;
    }, () => `the page at ${percent}%; it is at ${Math.round(zoom * 1000) / 10}%`);
    measured.push(`${caption}: ${Math.round(zoom * 1000) / 10}%`);
    if (step === 2) await shot(settings, 'text-size-150');
  }
  t.diagnostic(`text size measured: ${measured.join(', ')}`);
  await chooseSize(settings, 1);
  await waitFor(() => group.fixture.regValue(settingsKey, 'ZoomScale') === '1', 'ZoomScale 1 in the registry');
  await program.stopCleanly();
});

group.test('the stored size is read back the same way after a restart', async () => {
  if (program && program.running) await program.stop();
  // The default window opens, whichever window was last.
  group.fixture.regAdd(settingsKey, 'ActiveView', 'REG_SZ', 'default');
  program = await group.launch();
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  await waitFor(async () => Math.abs((await pageZoom(welcome)) - 1.25) < 0.01,
    async () => `the welcome page at 125%; it is at ${await pageZoom(welcome)}`);
  await welcome.click('#btn-settings');
  const settings = await program.page('default/dict.settings.html');
  await waitForReady(settings);
  await waitFor(() => settings.$eval('#zoom + .range-caption', (c) => c.innerText).catch(() => ''), 'the caption');
  assert.equal(await settings.$eval('#zoom', (r) => r.value), '1');
  assert.equal(await settings.$eval('#zoom + .range-caption', (c) => c.innerText), '125%');
  await program.stopCleanly();
});

// Where the input and the bar above it are, and whether the input scrolls inside.
function inputLayout(page) {
  return page.evaluate(() => {
    const input = document.getElementById('search-input').getBoundingClientRect();
    const bar = document.querySelector('.direction-bar').getBoundingClientRect();
    const area = document.getElementById('search-input');
    return { top: input.top, bottom: input.bottom, barBottom: bar.bottom, height: window.innerHeight,
      scrolls: area.scrollHeight > area.clientHeight };
  });
}

group.test('a long text on the home page grows the input within the window, under the direction bar', async () => {
  if (program && program.running) await program.stop();
  group.fixture.regAdd(settingsKey, 'ActiveView', 'REG_SZ', 'default');
  program = await group.launch();
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  await welcome.click('#search-input');
  const lines = 30;
  for (let i = 1; i <= lines; i++) {
    await welcome.keyboard.type(`line ${i} of a long text`);
    if (i < lines) {
      await welcome.keyboard.down('Shift');
      await welcome.keyboard.press('Enter');
      await welcome.keyboard.up('Shift');
    }
    const at = await inputLayout(welcome);
    assert.ok(at.top >= at.barBottom, `after ${i} lines the input's top ${at.top} is over the bar's bottom ${at.barBottom}`);
    assert.ok(at.bottom <= at.height, `after ${i} lines the input ends at ${at.bottom}, below the window (${at.height})`);
  }
  assert.equal((await inputLayout(welcome)).scrolls, true);
  assert.equal((await inputText(welcome)).split('\n').length, lines);
  await shot(welcome, 'long-text-on-home');
  await program.stopCleanly();
});
