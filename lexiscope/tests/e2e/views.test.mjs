// Views: the compact window and back, and the pin that survives a restart.
import assert from 'node:assert/strict';

import { settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitForReady } from './lib/launcher.mjs';
import { clickClosing, search, waitForText } from './lib/pages.mjs';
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
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');

  const mark = program.logMark();
  await clickClosing(full, '#btn-compact');
  assert.match(await program.waitForLog('window shown compact', { since: mark }), /^window shown compact 550x280 /);
  const compact = await program.page('compact/');
  await waitForReady(compact);
  await waitForText(compact, '#dictionary-results', 'stone');

  const back = program.logMark();
  await clickClosing(compact, '#btn-full');
  await program.waitForLog('window shown default', { since: back });
  await program.waitForLog('window closed compact', { since: back });
  const again = await program.page('default/dict.full.html');
  await waitForReady(again);
  await waitForText(again, '#dictionary-results', 'stone');
});

group.test('the compact pin button toggles the pin, which survives a restart', { todo: requires.faults.pinNotStored }, async () => {
  const mark = program.logMark();
  const full = await program.page('default/dict.full.html');
  await clickClosing(full, '#btn-compact');
  await program.waitForLog('window shown compact', { since: mark });
  const compact = await program.page('compact/');
  await waitForReady(compact);
  await compact.click('#btn-pin');
  await program.stopCleanly();
  assert.equal(group.fixture.regValue(settingsKey, 'CompactViewPinned'), '0x1');

  // The compact window was the last one: it opens again, still pinned.
  program = await group.launch();
  await program.waitForLog('window shown compact');
  const reopened = await program.page('compact/');
  await waitForReady(reopened);
  await reopened.click('#btn-pin');
  await program.stopCleanly();
  assert.equal(group.fixture.regValue(settingsKey, 'CompactViewPinned'), '0x0');
});
