// Lookup and inflections: a word typed on the welcome page, the autocomplete proposal, an
// inflected form, a misspelled word, and the word forms of an entry.
import assert from 'node:assert/strict';

import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { inputText, search, shownText, waitForInput, waitForText } from './lib/pages.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('lookup', { skip: requires.pageSet });
let program;
let full;

group.test('a word typed on the welcome page with Enter opens the full page with its entry', async () => {
  program = await group.launch();
  const welcome = await program.page('default/');
  await waitForReady(welcome);
  await welcome.type('#search-input', 'māja');
  await welcome.keyboard.press('Enter');
  full = await program.page('default/dict.full.html');
  await waitForReady(full);
  await waitForText(full, '#dictionary-results', 'house');
  assert.equal(await inputText(full), 'māja');
});

group.test('a prefix shows the autocomplete proposal, and Right arrow takes it', async () => {
  await search(full, 'akm', { enter: false });
  await waitForText(full, '#autocomplete', 'akmens');
  await full.keyboard.press('ArrowRight');
  await waitForInput(full, 'akmens');
});

group.test('an inflected form shows the base-form message and the entry of its lemma', async () => {
  await search(full, 'mājai');
  const shown = await waitForText(full, '#dictionary-results', 'house');
  assert.match(await shownText(full, '#dictionary-results .dic-message'), /\S/, shown);
  assert.equal(await inputText(full), 'mājai');
});

group.test('a misspelled word shows suggestion links, and a click looks one up', async () => {
  await search(full, 'akmenss');
  await waitFor(() => full.$('#dictionary-results .dic-suggestions a'), 'suggestion links');
  const links = await full.$$eval('#dictionary-results .dic-suggestions a', (all) => all.map((a) => a.innerText));
  assert.ok(links.includes('akmens'), `suggestions: ${links.join(', ')}`);
  const index = links.indexOf('akmens');
  const anchors = await full.$$('#dictionary-results .dic-suggestions a');
  await anchors[index].click();
  await waitForInput(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
});

group.test('the inflection button shows the paradigm with the form in bold, and back returns', async () => {
  await search(full, 'mājai');
  await waitForText(full, '#dictionary-results', 'house');
  await full.click('#btn-inflection');
  const bold = await waitFor(() => full.evaluate(() => {
    const marked = [...document.querySelectorAll('#results table b, #results table strong')];
    return marked.map((b) => b.innerText).join(',');
  }), 'a paradigm table with a form in bold');
  assert.match(bold, /mājai/);
  await full.click('#btn-back-to-translation');
  await waitForText(full, '#dictionary-results', 'house');
});

group.test('SIGTERM ends the program with status 0', async () => {
  assert.deepEqual(program.consoleErrors, []);
  await program.stopCleanly();
});
