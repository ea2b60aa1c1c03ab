// Views: the compact window and back, the detect direction, and the pin that survives a restart.
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { clickClosing, fullPageFromWelcome, search, shownText, waitForInput, waitForText } from './lib/pages.mjs';
import * as requires from './lib/requires.mjs';

// The pin starts off (it is on by default), so that the first click pins.
const group = scenarioGroup('views', { skip: requires.firstMissing(requires.pageSet), fixture: { settings: { CompactViewPinned: 0 } } });
let program;

group.test('the compact button opens the compact window on the current word, and full view returns', async () => {
  program = await group.launch();
  const full = await fullPageFromWelcome(program, 'māja');
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');

  const mark = program.logMark();
  await clickClosing(full, '#btn-compact');
  assert.match(await program.waitForLog('window shown compact', { since: mark }), /^window shown compact 550x280 /);
  const compact = await program.page('compact/');
  await waitForReady(compact);
  await waitForText(compact, '#dictionary-results', 'stone');

  // Its opening has the engine ask the signed service address for the translation systems,
  // once, and post their list.
  await program.waitForLog(/^message 0x800F /, { since: mark });
  const systems = program.routedMessagesSince(mark).filter((m) => m.number === 0x800F);
  assert.deepEqual(systems.map((m) => `${m.kind} ${m.excerpt.trim()}`), ['list 1062-1033,1033-1062,1031-1033']);
  // (The pages ask the same path for systems by ISO codes.)
  const requests = fs.readFileSync(group.fixture.serviceLog, 'utf8').split('\n').filter((l) => l)
    .map((l) => JSON.parse(l)).filter((r) => r.path === '/GetSystems.aspx' && r.query.langidformat);
  assert.deepEqual(requests.map((r) => r.query), [{ api_version: '1.0', langidformat: 'lcid', appid: 'OndrixoDeskaras' }]);

  const back = program.logMark();
  await clickClosing(compact, '#btn-full');
  await program.waitForLog('window shown default', { since: back });
  await program.waitForLog('window closed compact', { since: back });
  const again = await program.page('default/dict.full.html');
  await waitForReady(again);
  await waitForText(again, '#dictionary-results', 'stone');
  // The speech checks that the compact window's opening runs waited for its page.
  assert.deepEqual(program.consoleSince(mark), []);
});

// The detect entry heads the source list: chosen with the keyboard in the open list.
async function chooseDetect(page) {
  await page.click('#direction-from');
  await page.keyboard.press('Home');
  await page.keyboard.press('Enter');
}

const sourceList = (page) => page.$eval('#direction-from', (list) => list.value);

// The direction under which the history holds the last lookup of word.
async function filedUnder(page, word) {
  const history = await page.evaluate(() => JSON.parse(Model.getTranslationHistory()));
  const entry = history.filter((e) => e.word === word).pop();
  return entry ? entry.profileString : `(not in the history: ${JSON.stringify(history)})`;
}

group.test('the detect direction chosen over a word on show places it at once, and stays chosen', async () => {
  const full = await program.page('default/dict.full.html');
  await waitForInput(full, 'akmens');
  await chooseDetect(full);
  const note = await full.evaluate(() => `${MessageBag.text_detectedLanguage} ${MessageBag.lang_1062}`);
  await waitForText(full, '#detected-language', note);
  await waitForText(full, '#dictionary-results', 'stone');
  assert.equal(await sourceList(full), '99999');
});

group.test('"Detect language" stays chosen over a Lithuanian text, which is filed under its own direction', async () => {
  const full = await program.page('default/dict.full.html');
  // With the input empty the choice looks nothing up, and the entry stays chosen.
  await search(full, '', { enter: false });
  await chooseDetect(full);
  await waitFor(async () => (await sourceList(full)) === '99999', 'the detect entry to be chosen');
  await search(full, 'gražus namas');
  // The note names the language in the user interface's language.
  await waitFor(async () => /Lithuanian|Lietuvi/.test(await shownText(full, '#detected-language')),
    'the note of the detected language');
  // The related words come from the Lithuanian-Latvian dictionary, and one looks up there.
  await waitForText(full, '#related', 'namas');
  assert.equal(await filedUnder(full, 'gražus namas'), '1063-1062');
  const [namas] = await full.$$('xpath/.//*[@id="related"]//a[normalize-space(.)="namas"]');
  await namas.click();
  await waitForInput(full, 'namas');
  await waitForText(full, '#dictionary-results', 'māja');
  assert.equal(await filedUnder(full, 'namas'), '1063-1062');
  // Each text is detected anew: a Latvian word after the Lithuanian ones finds its own entry.
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
  assert.equal(await filedUnder(full, 'akmens'), '1062-1033');
  assert.equal(await sourceList(full), '99999');
  // "Add translation" offers the dictionaries of the detected direction.
  await search(full, 'namas');
  await waitFor(() => full.evaluate(() => {
    const link = document.querySelector('#dictionary-results .dic-add-link');
    return !!link && link.getAttribute('onclick').includes("'namas'");
  }), 'the "Add translation" link of namas');
  await full.click('#dictionary-results .dic-add-link');
  await waitFor(() => full.$('#new-translation'), 'the add form');
  assert.match(await shownText(full, '.print_from'), /LT-LV/);
  assert.equal(await sourceList(full), '99999');
});

// A detection answered after the user changed the text belongs to the old text: it neither
// names a language for the new one nor switches the native side's direction.
group.test('a detection that comes after the text was changed is dropped', async () => {
  const full = await program.page('default/dict.full.html');
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
  // Typed while "Detect language" is chosen, a text is looked up on Enter only.
  await full.click('#btn-clear');
  await full.type('#search-input', 'gra');
  await full.evaluate(() => View.printDetectedLanguage('1063', '1063-1062'));
  assert.equal(await shownText(full, '#detected-language'), '');
  assert.equal(await sourceList(full), '99999');
});

group.test('the compact pin button toggles the pin, which survives a restart', async () => {
  const mark = program.logMark();
  const full = await program.page('default/dict.full.html');
  await clickClosing(full, '#btn-compact');
  await program.waitForLog('window shown compact', { since: mark });
  const compact = await program.page('compact/');
  await waitForReady(compact);
  await compact.click('#btn-pin');
  await program.stopCleanly();
  assert.equal(group.fixture.regValue(settingsKey, 'CompactViewPinned'), '0x1');
  assert.deepEqual(program.consoleSince(mark), []);

  // The compact window was the last one: it opens again, still pinned.
  program = await group.launch();
  await program.waitForLog('window shown compact');
  const reopened = await program.page('compact/');
  await waitForReady(reopened);
  await reopened.click('#btn-pin');
  await program.stopCleanly();
  assert.equal(group.fixture.regValue(settingsKey, 'CompactViewPinned'), '0x0');
  // Opened at start-up, before its page had loaded.
  assert.deepEqual(program.consoleSince(), []);
});
