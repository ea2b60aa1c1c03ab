// X11 group, on a bare X server (with-xvfb): no window manager, no system tray.
import assert from 'node:assert/strict';

import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import fs from 'node:fs';
import path from 'node:path';

import { spawnSync } from 'node:child_process';

import { clickClosing, inputText, pageText, search, shownText, waitForText } from './lib/pages.mjs';
import { outputDir, sourceDir } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';
import {
  canDrive, focusedWindow, ownPrimary, pressKeys, typeText, waitForDefaultViewLookup, watchFrames,
} from './lib/x11.mjs';

const group = scenarioGroup('x11', { display: 'x11' });
let program;

group.test('without a system tray the program says so and goes on', async () => {
  // A long guard: on a loaded machine the entry may take longer than the guard's 3 s to start,
  // and the frames are to show the order of the pictures, not the timer.
  program = await group.launch({ env: { ONDRIX_PICTURE_GUARD_MS: 60000 } });
  await program.waitForLog('system tray unavailable');
  assert.match(await program.waitForLog('window shown default'), /^window shown default 915x508 /);
  await program.waitForLog('load end lexiscope://default/');
  const page = await program.page('default/');
  await waitForReady(page);
  assert.ok(program.running);
  assert.match(program.fixture.readEventLog(), /\tsystem tray unavailable\n/);
});

// The lookup that the hot key starts shows in the page set.
const noHotKey = requires.firstMissing(requires.pipe, requires.pageSet, canDrive());

// Real key presses through the X server, not the page's own input events: the window must hand
// its keyboard focus to the page before the user ever clicks.
group.test('a word typed at start, before any click, is looked up', { skip: requires.firstMissing(canDrive()) }, async () => {
  typeText('akmens');
  pressKeys('Return');
  const { shown } = await waitForDefaultViewLookup(program, 'akmens', 'stone');
  assert.equal(shown.focused, true);
});

// The tiles' own colour, as the style sheet gives it: no other part of our pages has it.
function tileColour() {
  const css = fs.readFileSync(path.join(sourceDir, 'lexiscope/pages/dict.main.css'), 'utf8');
  const rule = css.match(/\n\.tile \{[^}]*\bbackground: #([0-9a-f]{6});/);
  assert.ok(rule, 'dict.main.css gives the tiles a background colour');
  return rule[1];
}

// Home from a dictionary page, once the home page's input has the keyboard.
async function homeWithKeyboard(full) {
  await full.click('#btn-home');
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  await waitFor(() => welcome.evaluate(() => document.hasFocus()
    && document.activeElement === document.getElementById('search-input')),
  'the home page\'s input to have the keyboard focus');
  return welcome;
}

// What the window shows, read from the X server, from the home page to the entry: every frame
// holds the home page's tiles or the entry, never the empty document of a page still starting.
group.test('Enter on the home page goes from the home page straight to the entry', { skip: requires.firstMissing(canDrive()) }, async () => {
  const { page: full } = await waitForDefaultViewLookup(program, 'akmens', 'stone');
  const welcome = await homeWithKeyboard(full);
  // The home button hands the home page the word looked up last.
  pressKeys('ctrl+a');
  typeText('galds');
  await waitFor(async () => (await inputText(welcome)) === 'galds', 'the typed word in the home page\'s input');
  const watch = await watchFrames(focusedWindow(), tileColour());
  try {
    const home = watch.frames[0];
    assert.ok(home.marked > 0, 'the home page shows its tiles');
    const mark = program.logMark();
    pressKeys('Return');
    const held = await program.waitForLog('picture held of lexiscope://default/', { since: mark });
    assert.ok(held);
    await waitForDefaultViewLookup(program, 'galds', 'table');
    assert.equal(await program.waitForLog('picture released', { since: mark }), 'picture released: shown');
    // The entry's frame, once the X server has it.
    await waitFor(() => {
      const last = watch.frames[watch.frames.length - 1];
      return last.marked === 0 && last.dark > 0;
    }, () => `the window to show the entry; frames: ${JSON.stringify(watch.frames)}`);
    const frames = watch.frames.slice();
    const entry = frames[frames.length - 1];
    const kind = (f) => (f.marked * 2 >= home.marked ? 'home' : f.marked === 0 && f.dark * 2 >= entry.dark ? 'entry' : 'other');
    const kinds = frames.map(kind);
    assert.deepEqual(kinds.filter((k) => k === 'other'), [],
      `frames (tile pixels, dark pixels) between home ${JSON.stringify(home)} and entry ${JSON.stringify(entry)}: ${JSON.stringify(frames)}`);
    // Once the entry shows, the home page does not come back.
    assert.equal(kinds.lastIndexOf('home') < kinds.indexOf('entry'), true, JSON.stringify(kinds));
  } finally {
    watch.stop();
  }
});

group.test('Ctrl+Shift+T over a PRIMARY selection looks it up in the previous view',
  { skip: noHotKey }, async () => {
  const selection = await ownPrimary('māja');
  try {
    pressKeys('ctrl+shift+t');
    await waitForDefaultViewLookup(program, 'māja', 'house');
  } finally {
    selection.stop();
  }
});

group.test('the hot key over the Word forms page shows the translation in the last direction',
  { skip: noHotKey }, async () => {
  const { page: full } = await waitForDefaultViewLookup(program, 'māja', 'house');
  await full.click('#btn-home');
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  await welcome.click('#tile-grammar');
  const grammar = await program.page('default/dict.grammar.html');
  await waitForReady(grammar);
  // The forms page takes typing at once.
  await waitFor(() => grammar.evaluate(() => document.hasFocus()
    && document.activeElement === document.getElementById('search-input')),
  'the Word forms page\'s input to have the keyboard focus');
  const selection = await ownPrimary('galds');
  try {
    pressKeys('ctrl+shift+t');
    const { shown } = await waitForDefaultViewLookup(program, 'galds', 'table');
    assert.equal(shown.direction, '1062-1033');
    assert.equal(shown.focused, true);
  } finally {
    selection.stop();
  }
});

// Started without a window, as at log-in: the hot key's window is made for a word with no
// entry, and the user's next look-up is the first result after that window's own.
group.test('started silent, the hot key over a word with no entry opens the window with the message, '
  + 'and the next word typed shows its entry', { skip: noHotKey }, async () => {
  const mark = program.logMark();
  await program.stopCleanly();
  program = await group.launch({ name: 'silent', args: ['silent'], attach: false });
  // The settings' update (WM_UPDATEINTERNALVARS) registers the hot key again; from then on it holds.
  await waitFor(() => {
    const lines = program.logLinesSince(mark);
    const update = lines.findIndex((l) => l.startsWith('message 0x801D '));
    return update >= 0 && lines.slice(update).some((l) => /^hot key \d+ \d+ registered/.test(l));
  }, 'the hot key to be registered after the settings\' update');
  assert.deepEqual(program.logLinesSince(mark).filter((l) => l.startsWith('window shown')), []);
  const notFound = pageText('msg_SpellerNoSuggests');
  const selection = await ownPrimary('ģērķļnis');
  let page;
  try {
    pressKeys('ctrl+shift+t');
    await program.waitForLog('window shown default', { since: mark });
    await program.connect();
    let shown;
    ({ page, shown } = await waitForDefaultViewLookup(program, 'ģērķļnis', notFound));
    // Latvian letters: the look-up stays in the Latvian direction, where māja has its entry.
    assert.equal(shown.direction, '1062-1033');
  } finally {
    selection.stop();
  }
  await search(page, 'māja');
  // "home" is the entry's own: the online stub answers "house" to any word.
  await waitForText(page, '#dictionary-results', 'home');
  assert.equal(await inputText(page), 'māja');
  assert.ok(!(await shownText(page, '#dictionary-results')).includes(notFound));
});

// The value of the page's source list and what its input holds.
function directionFrom(page) {
  return page.$eval('#direction-from', (list) => list.value);
}

// A screenshot of the page, for the closing note.
async function keepScreenshot(page, name) {
  const dir = path.join(outputDir, 'x11');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

// The home page: Shift+Enter makes a new line there as in the dictionary view, and the keys
// typed right after Enter, while the dictionary page loads, follow the word in its input.
group.test('on the home page Shift+Enter starts a new line and the keys typed right after Enter are kept',
  { skip: requires.firstMissing(canDrive()) }, async () => {
  const full = await program.page('default/dict.full.html');
  await waitForReady(full);
  const welcome = await homeWithKeyboard(full);
  pressKeys('ctrl+a');
  typeText('galds');
  // Shift let go before Enter, as people often do.
  spawnSync('xdotool', ['keydown', 'shift', 'keydown', 'Return', 'keyup', 'shift', 'keyup', 'Return']);
  pressKeys('shift+Return');
  typeText('koks');
  await waitFor(async () => (await inputText(welcome)) === 'galds\n\nkoks',
    async () => `the home page's input to hold two new lines; it holds ${JSON.stringify(await inputText(welcome).catch(() => null))}`);
  assert.equal(welcome.url(), 'lexiscope://default/');
  await keepScreenshot(welcome, 'home-shift-enter');
  pressKeys('ctrl+a');
  typeText('akmens');
  pressKeys('Return');
  typeText('ine');
  const entry = await program.page('default/dict.full.html');
  await waitForReady(entry);
  await waitFor(async () => (await inputText(entry).catch(() => '')) === 'akmensine',
    async () => `the dictionary's input to hold every key typed; it holds ${JSON.stringify(await inputText(entry).catch(() => null))}`);
  assert.equal(await entry.evaluate(() => document.activeElement === document.getElementById('search-input')), true);
  await keepScreenshot(entry, 'keys-after-enter');
});

// "Detect language" chosen on the dictionary page is a choice every way in keeps: the hot key,
// Home, the compact window and a restart; an inflected word is placed by its base form.
group.test('"Detect language" stays chosen through the hot key, Home, the compact window and a restart',
  { skip: noHotKey }, async () => {
  const full = await program.page('default/dict.full.html');
  await waitForReady(full);
  await full.select('#direction-from', '99999');
  await full.click('#search-input');
  pressKeys('ctrl+a');
  typeText('apple');
  pressKeys('Return');
  let { shown } = await waitForDefaultViewLookup(program, 'apple', 'ābols');
  assert.equal(shown.direction, '99999-');
  // The hot key over a word selected elsewhere: looked up with "Detect language" still chosen.
  const handOver = async (word, meaning) => {
    const selection = await ownPrimary(word);
    try {
      pressKeys('ctrl+shift+t');
      ({ shown } = await waitForDefaultViewLookup(program, word, meaning));
      assert.equal(shown.direction, '99999-');
    } finally {
      selection.stop();
    }
  };
  await handOver('akmens', 'stone');
  // Inflected forms are placed by the word they come from (handed over: xdotool types no ā).
  await handOver('mājai', 'home');
  await handOver('mājas', 'home');
  // The note of the detected language may come after the entry.
  await waitFor(async () => /\S/.test(await shownText(full, '#detected-language')),
    'the page to name the detected language');
  await keepScreenshot(full, 'detect-inflected');
  // An English word last: the next start's default profile is from English.
  await handOver('apple', 'ābols');

  await full.click('#btn-home');
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  await waitFor(async () => (await directionFrom(welcome)) === '99999', 'the home page to keep "Detect language"');
  await clickClosing(welcome, '#btn-compact');
  const compact = await program.page('compact/');
  await waitForReady(compact);
  await waitFor(async () => (await directionFrom(compact)) === '99999', 'the compact window to keep "Detect language"');
  await keepScreenshot(compact, 'detect-compact');

  await program.stopCleanly();
  program = await group.launch({ name: 'restarted' });
  // The window last used (the compact one) comes back.
  const again = await waitFor(async () => (await program.openPages()).find((p) => /^lexiscope:\/\/(default|compact)\//.test(p.url())),
    'a dictionary page after the restart');
  await waitForReady(again);
  await waitFor(async () => (await directionFrom(again)) === '99999', 'the restarted window to keep "Detect language"');

  // The Word forms tile on that profile from English shows a Latvian word's forms, its letters
  // whole.
  let shownPage = again;
  if (again.url().startsWith('lexiscope://compact/')) {
    // Without a word the full view opens on the home page.
    await clickClosing(again, '#btn-full');
    shownPage = await program.page('default/');
    await waitForReady(shownPage);
  }
  if (shownPage.url() !== 'lexiscope://default/') await shownPage.click('#btn-home');
  const home = await program.page('default/', undefined, { exact: true });
  await waitForReady(home);
  await home.click('#tile-grammar');
  const grammar = await program.page('default/dict.grammar.html');
  await waitForReady(grammar);
  await grammar.type('#search-input', 'māja');
  await grammar.keyboard.press('Enter');
  await waitFor(() => grammar.evaluate(() => document.querySelectorAll('#results table').length > 0),
    async () => `the forms of māja; the page shows ${JSON.stringify(await shownText(grammar, '#results'))}`);
  assert.match(await shownText(grammar, '#results'), /māja/);
  assert.doesNotMatch(await shownText(grammar, '#results'), /m\?ja/);
  await keepScreenshot(grammar, 'word-forms-from-english');
});

group.test('SIGTERM ends it with status 0', async () => {
  await program.stopCleanly();
});
