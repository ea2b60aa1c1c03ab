// X11 group, on the bare X server of xvfb-run: no window manager, no system tray.
import assert from 'node:assert/strict';

import { scenarioGroup } from './lib/group.mjs';
import { waitForReady } from './lib/launcher.mjs';
import * as requires from './lib/requires.mjs';
import { canDrive, ownPrimary, pressKeys, waitForDefaultViewLookup } from './lib/x11.mjs';

const group = scenarioGroup('x11', { display: 'x11' });
let program;

group.test('without a system tray the program says so and goes on', async () => {
  program = await group.launch();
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

group.test('SIGTERM ends it with status 0', async () => {
  await program.stopCleanly();
});
