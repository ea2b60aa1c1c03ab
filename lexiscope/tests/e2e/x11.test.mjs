// X11 group, on the bare X server of xvfb-run: no window manager, no system tray.
import assert from 'node:assert/strict';

import { scenarioGroup } from './lib/group.mjs';
import { waitFor } from './lib/launcher.mjs';

const group = scenarioGroup('x11', { display: 'x11' });

group.test('without a system tray the program says so and goes on', async () => {
  const program = await group.launch();
  await program.waitForLog('system tray unavailable');
  assert.match(await program.waitForLog('window shown default'), /^window shown default 915x508 /);
  await program.waitForLog('load end lexiscope://default/');
  const page = await program.page('default/');
  await waitFor(() => page.evaluate(() => document.readyState === 'complete'), 'the welcome page to be complete');
  assert.ok(program.running);
  assert.match(program.fixture.readEventLog(), /\tsystem tray unavailable\n/);
  await program.stopCleanly();
});
