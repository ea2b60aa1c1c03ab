// Views: the compact window and back, and the pin that survives a restart.
import assert from 'node:assert/strict';

import { settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { waitForText } from './lib/pages.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('views', { skip: requires.pageSet });
let program;

group.test('the compact button opens the compact window on the current word, and full view returns', async () => {
  program = await group.launch();
  const welcome = await program.page('default/');
  await waitForReady(welcome);
  await welcome.type('#search-input', 'māja');
  await welcome.keyboard.press('Enter');
  const full = await program.page('default/dict.full.html');
  await waitForReady(full);
  await waitForText(full, '#dictionary-results', 'house');

  const mark = program.logMark();
  await full.click('#btn-compact');
  assert.match(await program.waitForLog('window shown compact', { since: mark }), /^window shown compact 550x280 /);
  const compact = await program.page('compact/');
  await waitForReady(compact);
  await waitForText(compact, '#dictionary-results', 'house');

  const back = program.logMark();
  await compact.click('#btn-full');
  await program.waitForLog('window shown default', { since: back });
  await program.waitForLog('window closed compact', { since: back });
  const again = await program.page('default/dict.full.html');
  await waitForReady(again);
  await waitForText(again, '#dictionary-results', 'house');
});

group.test('the compact pin button toggles the pin, which survives a restart', async () => {
  const mark = program.logMark();
  const full = await program.page('default/dict.full.html');
  await full.click('#btn-compact');
  await program.waitForLog('window shown compact', { since: mark });
  const compact = await program.page('compact/');
  await waitForReady(compact);
  const pinned = () => compact.$eval('#btn-pin', (b) => b.classList.contains('pinned') || b.getAttribute('aria-pressed') === 'true');
  const before = await pinned();
  await compact.click('#btn-pin');
  await waitFor(async () => (await pinned()) !== before, 'the pin button to change');
  await program.stopCleanly();
  assert.equal(group.fixture.regValue(settingsKey, 'CompactViewPinned'), before ? '0x0' : '0x1');

  program = await group.launch();
  await program.waitForLog('window shown compact');
  const reopened = await program.page('compact/');
  await waitForReady(reopened);
  assert.equal(await reopened.$eval('#btn-pin', (b) => b.classList.contains('pinned') || b.getAttribute('aria-pressed') === 'true'), !before);
  await program.stopCleanly();
});
