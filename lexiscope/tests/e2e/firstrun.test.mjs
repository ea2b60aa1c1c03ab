// A new user's first run: the registry exactly as scripts/setup-user leaves it, the first
// window with a real direction and the input ready for typing, a direction change that looks the
// text up again, and the login start that the settings page switches.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { inputText, search, waitForText } from './lib/pages.mjs';
import { outputDir } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('firstrun', {
  fixture: { setupUser: true },
  skip: requires.firstMissing(requires.pageSet, requires.settings),
});
let program;
let full;

// The pages as they look, kept beside the failures' evidence for a look by eye.
async function keepScreenshot(page, name) {
  const dir = path.join(outputDir, 'firstrun');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

function listsDirection(page) {
  return page.evaluate(() => `${document.getElementById('direction-from').value}-`
    + `${document.getElementById('direction-to').value}`);
}

// The element that takes the page's keys (offscreen there is no window focus to ask about:
// the X11 group checks that).
function focusedId(page) {
  return page.evaluate(() => (document.activeElement ? document.activeElement.id : ''));
}

group.test('the first start shows a real direction, and a word typed at once gives its entry', async () => {
  program = await group.launch();
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  assert.equal(await listsDirection(welcome), '1062-1033');
  await waitFor(async () => (await focusedId(welcome)) === 'search-input',
    'the welcome page\'s input to have the keyboard focus');
  await keepScreenshot(welcome, 'first-start');
  // No click first: the keys go where the focus already is.
  await welcome.keyboard.type('galds');
  await welcome.keyboard.press('Enter');
  full = await program.page('default/dict.full.html');
  await waitForReady(full);
  assert.equal(await inputText(full), 'galds');
  await waitForText(full, '#dictionary-results', 'table');
  assert.equal(await listsDirection(full), '1062-1033');
  // Nothing asked for a profile the installation lacks.
  assert.doesNotMatch(program.fixture.readEventLog(), /Unable to switch to profile/);
  assert.deepEqual(program.consoleSince(), []);
});

group.test('a direction chosen with the keyboard looks the text up again', async () => {
  await search(full, 'table');
  await waitFor(() => full.evaluate(() => View.currentSearch === 'table'
    && !document.getElementById('dictionary-results').innerText.includes('galds')),
  'the Latvian-English look-up of "table"');
  // The source list by keyboard: to English, which leaves English-Latvian.
  await full.focus('#direction-from');
  const steps = await full.evaluate(() => {
    const list = document.getElementById('direction-from');
    const values = Array.from(list.options).map((o) => o.value);
    return values.indexOf('1033') - values.indexOf(list.value);
  });
  for (let i = 0; i < Math.abs(steps); i += 1) await full.keyboard.press(steps > 0 ? 'ArrowDown' : 'ArrowUp');
  await waitFor(async () => (await listsDirection(full)) === '1033-1062', 'the lists to show 1033-1062');
  await waitForText(full, '#dictionary-results', 'galds');
  assert.equal(await inputText(full), 'table');
});

group.test('"Start when I log in" writes the autostart entry and removes it', async () => {
  const entry = path.join(program.fixture.config, 'autostart', 'lexiscope.desktop');
  await full.click('#btn-settings');
  const settings = await program.page('default/dict.settings.html');
  await waitForReady(settings);
  await settings.waitForSelector('#launchonstart');
  const wasOn = await settings.$eval('#launchonstart', (box) => box.checked);
  // Twice, so that both directions are seen whatever the stored state was.
  for (const on of [!wasOn, wasOn]) {
    await settings.click('#launchonstart');
    await waitFor(() => fs.existsSync(entry) === on, `the autostart entry to be ${on ? 'written' : 'removed'}`);
    if (on) {
      const text = fs.readFileSync(entry, 'utf8');
      assert.match(text, /^\[Desktop Entry\]\nType=Application\n/);
      assert.match(text, /\nExec="[^"\n]*\/lexiscope" startup\n/);
    }
  }
  await keepScreenshot(settings, 'settings-general');
  // The Windows-only settings are shown switched off, with the reason.
  assert.equal(await settings.$eval('#wordtemplates', (box) => box.disabled && !box.checked), true);
  await settings.click('#btn-category-addin');
  await waitFor(() => settings.evaluate(() => View.settingsType === 'addin'), 'the add-ins category');
  assert.equal(await settings.$$eval('#IE, #Word, #Outlook', (boxes) => boxes.filter((b) => b.disabled).length), 3);
  await keepScreenshot(settings, 'settings-addin');
});

group.test('the interface language is chosen among the page set\'s and taken at the next start', async () => {
  const settings = await program.page('default/dict.settings.html');
  await settings.click('#btn-category-general');
  await settings.waitForSelector('#change-ui-lang');
  await settings.click('#change-ui-lang');
  const names = await settings.$$eval('.ui-lang-choice', (links) => links.map((a) => a.textContent));
  assert.deepEqual(names, ['English', 'Latviešu', 'Lietuvių']);
  await keepScreenshot(settings, 'settings-interface-language');
  await settings.click('.ui-lang-choice[data-lang="1063"]');
  await waitFor(() => program.fixture.regValue('HKCU\\Software\\Ondrix\\Lexiscope', 'UILanguage') !== null,
    'the chosen interface language to be stored');
  assert.match(program.fixture.regValue('HKCU\\Software\\Ondrix\\Lexiscope', 'UILanguage'), /^0x427$/i);
  await program.stopCleanly();

  program = await group.launch({ name: 'second' });
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  assert.equal(await welcome.evaluate(() => JSON.parse(Model.getDictionarySettings()).UILang), '1063');
  assert.equal(await welcome.evaluate(() => MessageBag.label_updates), 'Naujinimai');
});

group.test('SIGTERM ends it with status 0', async () => {
  await program.stopCleanly();
});
