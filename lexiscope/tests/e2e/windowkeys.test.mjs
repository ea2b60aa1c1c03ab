// Keys and clicks through the X server, as a person uses the windows under a window manager
// (openbox): the keyboard focus stays in the search input, Escape acts at its first press after
// a keyboard lookup, the text-size control follows the arrow keys, and the compact window closed
// by the window manager comes back with the hot key as it does after Escape, with its page; so
// does the full window, also after its render process ended while it was hidden.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after } from 'node:test';

import { settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { clickClosing, inputText, waitForInput, waitForText } from './lib/pages.mjs';
import { outputDir } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';
import {
  activeWindow, canDrive, clickOn, keyboardWhereabouts, ownPrimary, pressKeys, startWindowManager, typeText,
  waitForDefaultViewLookup, watchFrames,
} from './lib/x11.mjs';

const group = scenarioGroup('windowkeys', {
  display: 'x11',
  skip: requires.firstMissing(requires.pageSet, requires.pipe, canDrive()),
});
let program;
let windowManager;
after(() => windowManager && windowManager.stop());

async function shot(page, name) {
  const dir = path.join(outputDir, 'windowkeys');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

const inputFocused = (page) => page.evaluate(() => document.hasFocus()
  && document.activeElement === document.getElementById('search-input'));

// Waits for the keys typed next to go to the page's search input; a failure tells where they go.
async function waitForInputFocus(page, what) {
  let onPage = '';
  await waitFor(async () => {
    const seen = await page.evaluate(() => ({
      hasFocus: document.hasFocus(),
      active: document.activeElement
        ? (document.activeElement.id || document.activeElement.tagName) : 'none',
      visibility: document.visibilityState,
    }));
    onPage = `the page: hasFocus ${seen.hasFocus}, active element ${seen.active}, ${seen.visibility}`;
    return seen.hasFocus && seen.active === 'search-input';
  }, () => `${what}; ${onPage}; ${keyboardWhereabouts()}`);
}

group.test('on the welcome page the Home key and the home button leave the keyboard in the input', async () => {
  windowManager = await startWindowManager(group.fixture.dir);
  // A held picture stays until the new render process has drawn, however long a loaded
  // machine takes to start it.
  program = await group.launch({ env: { ONDRIX_PICTURE_GUARD_MS: 60000 } });
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  await waitForInputFocus(welcome, 'the welcome page\'s input to have the keyboard focus');
  for (const [what, press] of [
    ['the Home key', () => pressKeys('Home')],
    ['the home button', () => clickOn(welcome, '#btn-home')],
  ]) {
    await press();
    typeText('ab');
    await waitForInput(welcome, 'ab');
    assert.equal(await inputFocused(welcome), true, what);
    pressKeys('BackSpace');
    pressKeys('BackSpace');
    await waitForInput(welcome, '');
  }
});

group.test('after a lookup from the keyboard the first Escape clears the input for the next word', async () => {
  // Letters of the keyboard map only: xdotool may lose the others on the way.
  typeText('akmens');
  pressKeys('Return');
  const { page: full } = await waitForDefaultViewLookup(program, 'akmens', 'stone');
  pressKeys('Escape');
  await waitForInput(full, '');
  typeText('galds');
  await waitForText(full, '#dictionary-results', 'table');
  assert.equal(await inputText(full), 'galds');
});

// The home page that the header's home button opens, with what it shows in its search input.
async function homeFrom(page, word) {
  await clickOn(page, '#btn-home');
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  await waitForInput(welcome, word);
  await waitForInputFocus(welcome, 'the home page\'s input to have the keyboard focus');
  return welcome;
}

group.test('Home from a result shows the word selected: the next word typed replaces it', async () => {
  const full = await program.page('default/dict.full.html');
  await waitForInput(full, 'galds');
  const welcome = await homeFrom(full, 'galds');
  assert.deepEqual(await welcome.$eval('#search-input', (i) => [i.selectionStart, i.selectionEnd]), [0, 5]);
  typeText('akmens');
  pressKeys('Return');
  await waitForDefaultViewLookup(program, 'akmens', 'stone');
});

// Where the keys go next: the field the user writes in, never nowhere; after an added word the
// search input, with its word selected for the next.
group.test('keys typed after the "Translate text" tile and after adding a word go to the field in use', async () => {
  const welcome = await homeFrom(await program.page('default/dict.full.html'), 'akmens');
  await clickOn(welcome, '#tile-text');
  const mt = await program.page('default/dict.mt.html');
  await waitForReady(mt);
  typeText('labas rytas');
  await waitFor(async () => (await mt.$eval('#mt-source', (t) => t.value)) === 'labas rytas',
    async () => `the text to translate to hold what was typed; it holds "${await mt.$eval('#mt-source', (t) => t.value)}"`);
  // A word without an entry, added to the user dictionary with the result's link and form.
  await homeFrom(mt, 'labas rytas');
  typeText('kvelspuldze');
  pressKeys('Return');
  const full = await program.page('default/dict.full.html');
  await waitForReady(full);
  await waitForInput(full, 'kvelspuldze');
  await waitFor(() => full.evaluate(() => {
    const link = document.querySelector('#dictionary-results .dic-add-link');
    return !!link && link.getAttribute('onclick').includes("'kvelspuldze'");
  }), 'the "Add translation" link of the word');
  await clickOn(full, '#dictionary-results .dic-add-link');
  await waitFor(() => full.evaluate(() => document.activeElement
    === document.getElementById('new-translation')), 'the add form\'s translation field to have the focus');
  typeText('glow lamp');
  await clickOn(full, '#btn-add');
  await waitForText(full, '#dictionary-results .dic-section-user', 'glow lamp');
  typeText('akmens');
  pressKeys('Return');
  const { shown } = await waitForDefaultViewLookup(program, 'akmens', 'stone');
  assert.equal(shown.focused, true);
});

// The zoom the page is shown at, from the page itself.
const pageZoom = (page) => page.evaluate(() => window.devicePixelRatio);

group.test('the text-size control follows the arrow keys: caption, zoom and the stored setting', async () => {
  const full = await program.page('default/dict.full.html');
  const base = await pageZoom(full);
  await clickOn(full, '#btn-settings');
  const settings = await program.page('default/dict.settings.html');
  await waitForReady(settings);
  await waitFor(() => settings.$('#zoom'), 'the text-size control');
  // A click on the thumb, where the stored size puts it, takes the focus and keeps the size.
  await clickOn(settings, '#zoom');
  await waitFor(() => settings.evaluate(() => document.activeElement === document.getElementById('zoom')),
    'the text-size control to have the keyboard focus');
  const caption = () => settings.$eval('#zoom + .range-caption', (c) => c.innerText);
  for (const [key, step] of [['Right', 1], ['Right', 2], ['Left', 1]]) {
    pressKeys(key);
    const percent = 100 + step * 25;
    await waitFor(async () => (await caption()) === `${percent}%`,
      async () => `the caption ${percent}% after ${key}; it shows ${await caption()}`);
    let zoom = 0;
    await waitFor(async () => {
      zoom = (await pageZoom(settings)) / base;
      return Math.abs(zoom - percent / 100) < 0.01;
    }, () => `the page at ${percent}% after ${key}; it is at ${Math.round(zoom * 1000) / 10}%`);
    await waitFor(() => group.fixture.regValue(settingsKey, 'ZoomScale') === String(step),
      () => `ZoomScale ${step} in the registry; it holds ${group.fixture.regValue(settingsKey, 'ZoomScale')}`);
  }
  await shot(settings, 'text-size-by-keys');
  pressKeys('Left');
  await waitFor(() => group.fixture.regValue(settingsKey, 'ZoomScale') === '0', 'ZoomScale 0 again');
});

const noHotKey = requires.firstMissing(requires.pipe, requires.pageSet, canDrive());

// Hides the window of page (view "default" or "compact") with key, then looks word up with the
// hot key: the same document comes back visible with meaning, nothing closed and nothing loaded
// on the way.
async function hotKeyBringsBack(t, page, view, key, word, meaning) {
  const mark = program.logMark();
  pressKeys(key);
  await program.waitForLog(`window hidden ${view}`, { since: mark });
  await waitFor(() => page.evaluate(() => document.visibilityState === 'hidden'),
    `the ${view} window to be hidden by ${key}`);
  const selection = await ownPrimary(word);
  try {
    const pressed = Date.now();
    pressKeys('ctrl+shift+t');
    await waitForText(page, '#dictionary-results', meaning);
    t.diagnostic(`${view} window, after ${key}: the hot key's result shown ${Date.now() - pressed} ms `
      + 'after the key (xdotool\'s return to the page\'s text, polled every 50 ms)');
  } finally {
    selection.stop();
  }
  assert.equal(await page.evaluate(() => window.pageKept === true), true, key);
  assert.equal(await page.evaluate(() => document.visibilityState), 'visible', key);
  assert.deepEqual(program.logLinesSince(mark).filter((l) => /^window closed|^load end/.test(l)), [], key);
}

// Escape hides the compact window; the window manager's close (Alt+F4, the title-bar button) is
// the user's close too. Both keep the page: the hot key shows the window and its lookup at once.
group.test('the compact window hidden with Escape or closed with Alt+F4 comes back with its page on the hot key',
  { skip: noHotKey }, async (t) => {
    const settings = await program.page('default/dict.settings.html');
    await clickOn(settings, '#btn-home');
    const welcome = await program.page('default/', undefined, { exact: true });
    await waitForReady(welcome);
    await clickClosing(welcome, '#btn-compact');
    const compact = await program.page('compact/');
    await waitForReady(compact);
    await waitForInputFocus(compact, 'the compact page\'s input to have the keyboard focus');
    await compact.evaluate(() => { window.pageKept = true; });
    const words = [['Escape', 'akmens', 'stone'], ['alt+F4', 'galds', 'table']];
    for (const [key, word, meaning] of words) {
      // Escape hides only a window with nothing left to clear.
      if (key === 'Escape') await waitForInput(compact, '');
      await hotKeyBringsBack(t, compact, 'compact', key, word, meaning);
      await waitForInputFocus(compact, `the compact page's input to have the focus after ${key}`);
      await shot(compact, `hot-key-after-${key}`);
    }
  });

// The full window is what a newcomer has open: closed by the window manager (its close button
// and Alt+F4 are the same close), it comes back on the hot key with its page, straight to the
// result: no other page is loaded on the way, so no home page is painted between.
group.test('the full window closed by the window manager comes back with its page on the hot key',
  { skip: noHotKey }, async (t) => {
    const compact = await program.page('compact/');
    await waitForReady(compact);
    await clickClosing(compact, '#btn-full');
    const full = await program.page('default/dict.full.html');
    await waitForReady(full);
    await waitForInputFocus(full, 'the full page\'s input to have the keyboard focus');
    await full.evaluate(() => { window.pageKept = true; });
    for (const [word, meaning] of [['akmens', 'stone'], ['galds', 'table']]) {
      await hotKeyBringsBack(t, full, 'default', 'alt+F4', word, meaning);
      await waitForInputFocus(full, `the full page's input to have the focus after ${word}`);
      await shot(full, `hot-key-after-closing-the-full-window-${word}`);
    }
  });

// Its render process ends while the window is hidden: the hot key brings it back with the page
// from its first frame, never an empty white client before the new render process has drawn.
group.test('a hidden full window whose render process ended comes back on the hot key without a white frame',
  { skip: noHotKey }, async (t) => {
    const full = await program.page('default/dict.full.html');
    await waitForText(full, '#dictionary-results', 'table');
    // The colour is only counted; the dark pixels (text) tell a page from an empty client.
    const watch = await watchFrames(activeWindow(), 'ff00ff');
    try {
      await waitFor(() => watch.frames.some((frame) => frame.dark > 0), 'the window to show its page');
      const mark = program.logMark();
      pressKeys('alt+F4');
      await program.waitForLog('window hidden default', { since: mark });
      await waitFor(() => watch.frames.some((frame) => frame.hidden), 'the window to be unmapped');
      await program.endRenderProcesses();
      const shownAgain = watch.frames.length;
      const selection = await ownPrimary('akmens');
      try {
        pressKeys('ctrl+shift+t');
        const { page } = await waitForDefaultViewLookup(program, 'akmens', 'stone');
        await waitFor(() => watch.frames.length > shownAgain, 'the window to be shown again');
        const frames = watch.frames.slice(shownAgain);
        t.diagnostic(`frames (dark pixels) since the hot key: ${frames.map((frame) => frame.dark).join(' ')}`);
        // No frame without text: the empty white client of a page not drawn yet. (The first read
        // of a window just mapped may be all dark, on every show, before the client has painted.)
        assert.deepEqual(frames.filter((frame) => frame.hidden || frame.dark === 0), [],
          `frames (dark pixels) since the hot key: ${JSON.stringify(frames)}`);
        await shot(page, 'hot-key-after-the-render-process-ended-while-hidden');
      } finally {
        selection.stop();
      }
    } finally {
      watch.stop();
    }
  });

group.test('SIGTERM ends it with status 0', async () => {
  await program.stopCleanly();
});
