// Start: the program comes up on the welcome page, keeps one instance per user, answers its
// pipe, and ends in order on SIGTERM.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

import { lastDirection } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitForReady } from './lib/launcher.mjs';
import { tool } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('start');
let first;

group.test('the welcome page reaches Ready in a default window of its 96-DPI size with no console error', async () => {
  first = await group.launch();
  const shown = await first.waitForLog('window shown default');
  assert.match(shown, /^window shown default 915x508 /);
  await first.waitForLog('load end lexiscope://default/');
  // Shown only once its page has loaded: no empty black or white window before it.
  await first.waitForLog('window visible default');
  const lines = first.logLinesSince();
  assert.ok(lines.indexOf('load end lexiscope://default/') < lines.indexOf('window visible default'),
    first.fixture.readShellLog());
  // The engine was ready before the window: its first message went through the main frame.
  assert.ok(first.routedMessagesSince().some((m) => m.number === 0x801D), first.fixture.readShellLog());
  const page = await first.page('default/');
  await waitForReady(page);
  assert.deepEqual(first.consoleSince(), []);
  // The servers, keys and profiles of the fixture answered: what the offscreen platform lacks
  // (a tray, a global hot key) is all the event log has to say.
  const events = first.fixture.readEventLog().split('\n').filter((line) => line);
  const offscreen = /\t(system tray unavailable|global hot key unavailable)$/;
  assert.deepEqual(events.filter((line) => !offscreen.test(line)), []);
});

group.test('the welcome page starts in the direction the user last used', async () => {
  const page = await first.page('default/');
  await waitForReady(page);
  const shown = await page.evaluate(() => ({
    last: JSON.parse(Model.getDictionarySettings()).LastProfile,
    lists: `${document.getElementById('direction-from').value}-${document.getElementById('direction-to').value}`,
  }));
  assert.deepEqual(shown, { last: lastDirection, lists: lastDirection });
});

// The hand-over is what the second start was for: it ends with status 0, so that a script
// starting the program (make run) does not report a failure.
group.test('a second start hands over and ends with status 0 while the first keeps running', async () => {
  const second = await group.launch({ devtools: false, name: 'second' });
  const status = await second.waitForExit();
  assert.deepEqual({ code: status.code, signal: status.signal }, { code: 0, signal: null }, second.describeStatus());
  assert.ok(first.running, 'the first instance ended');
  const page = await first.page('default/');
  assert.equal(await page.evaluate(() => location.href), 'lexiscope://default/');
  const log = first.fixture.readShellLog();
  assert.equal(log.split('\n').filter((line) => line.startsWith('window shown')).length, 1, log);
});

group.test('tools/pipesend "oxdic://null/" answers the window\'s id',
  { skip: requires.firstMissing(requires.pipe) }, async () => {
    const result = spawnSync(tool('pipesend'), ['oxdic://null/'], { env: first.fixture.env(), encoding: 'utf8' });
    assert.equal(result.status, 0, result.stderr);
    assert.match(result.stdout.trim(), /^[1-9][0-9]*$/);
  });

group.test('SIGTERM ends the program with status 0', async () => {
  await first.stopCleanly();
  await first.waitForLog('window closed default 915x508');
});
