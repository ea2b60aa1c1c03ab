// Settings: the header's settings button opens the general panel from the stored settings, the
// dictionaries category shows the profile of the direction lists, a dictionary's box switches
// it off in the registry, and the reverse button shows the other profile.
import assert from 'node:assert/strict';

import { lastDirection } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('settings', { skip: requires.firstMissing(requires.pageSet) });
const dictionaryKey = (profile) => `HKCU\\Software\\Ondrix\\Dictionaries\\${profile}\\ondrix-lv-en`;
let program;
let page;
// The shell log's place when the settings page was asked for.
let opened;

// The direction lists and the names of the dictionary boxes the panel shows.
function shownProfile() {
  return page.evaluate(() => {
    const boxes = [...document.querySelectorAll('#settings-dict input.dictionary-state')];
    return {
      lists: `${document.getElementById('direction-from').value}-${document.getElementById('direction-to').value}`,
      boxes: boxes.map((box) => box.name),
    };
  });
}

group.test('the settings button shows the general panel with the stored hot key', async () => {
  program = await group.launch();
  const welcome = await program.page('default/');
  await waitForReady(welcome);
  opened = program.logMark();
  await welcome.click('#btn-settings');
  page = await program.page('default/dict.settings.html');
  await waitForReady(page);
  const hotKey = await waitFor(() => page.evaluate(() => {
    const box = document.getElementById('hotKeyBox');
    return box && box.value;
  }), 'the general panel\'s hot-key box');
  assert.equal(hotKey, 'Shift+Ctrl+T');
  assert.equal(await page.evaluate(() => View.settingsType), 'general');
});

group.test('the dictionaries category shows the profile of the lists, and a box switches its dictionary', async () => {
  await page.click('#btn-category-dict');
  const shown = await waitFor(async () => {
    const now = await shownProfile();
    return now.boxes.includes('ondrix-lv-en') && now;
  }, 'the dictionaries panel');
  assert.equal(shown.lists, lastDirection);
  assert.equal(group.fixture.regValue(dictionaryKey(lastDirection), 'Enabled'), '0x1');
  await page.click('#settings-dict input[name="ondrix-lv-en"]');
  await waitFor(() => group.fixture.regValue(dictionaryKey(lastDirection), 'Enabled') === '0x0',
    () => `Enabled of ${lastDirection}'s dictionary to become 0x0`);
  // The other profile's dictionary stays on.
  assert.equal(group.fixture.regValue(dictionaryKey('1033-1062'), 'Enabled'), '0x1');
});

group.test('the reverse button shows the other profile', async () => {
  const before = await page.evaluate(() => document.getElementById('settings-dict').outerHTML);
  await page.click('#btn-reverse');
  const shown = await waitFor(async () => {
    const html = await page.evaluate(() => {
      const panel = document.getElementById('settings-dict');
      return panel ? panel.outerHTML : '';
    });
    return html && html !== before && shownProfile();
  }, 'the reverse profile\'s panel');
  assert.equal(shown.lists, '1033-1062');
  // Its copy of the sample dictionary is still on.
  assert.equal(await page.$eval('#settings-dict input[name="ondrix-lv-en"]', (box) => box.checked), true);
  await program.stopCleanly();
  // The engine's answers to the page (the speech check of each direction among them) found it
  // ready for them.
  assert.deepEqual(program.consoleSince(opened), []);
});
