// History: lookups are listed newest first, and the list survives a SIGTERM and a new start
// (the shutdown order and the explicit history save).
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';

import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { search, waitForText } from './lib/pages.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('history', { skip: requires.firstMissing(requires.pageSet) });
const expected = ['akmens (LV-EN)', 'māja (LV-EN)'];

// Opens the history list with its button and returns its entries as shown.
async function shownHistory(page) {
  await page.click('#btn-history');
  let entries = [];
  await waitFor(async () => {
    entries = await page.$$eval('#history-list .history-entry', (all) => all.map((a) => a.innerText));
    return entries.length >= expected.length;
  }, () => `the history list to show ${expected.length} entries; it shows ${JSON.stringify(entries)}`);
  return entries;
}

group.test('two lookups are listed newest first as "word (short)"', async () => {
  const program = await group.launch();
  const welcome = await program.page('default/');
  await waitForReady(welcome);
  await welcome.type('#search-input', 'māja');
  await welcome.keyboard.press('Enter');
  const full = await program.page('default/dict.full.html');
  await waitForReady(full);
  // Only a lookup that stood for more than 3 seconds before the next one enters the history:
  // the time itself is the condition here.
  await waitForText(full, '#dictionary-results', 'house');
  await sleep(3_500);
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
  assert.deepEqual((await shownHistory(full)).slice(0, 2), expected);
  await program.stopCleanly();
});

group.test('after SIGTERM and a new start the same history is there', async () => {
  const program = await group.launch();
  const page = await program.page('default/');
  await waitForReady(page);
  assert.deepEqual((await shownHistory(page)).slice(0, 2), expected);
  await program.stopCleanly();
});
