// The window stays on our pages, and a lookup goes where it says: a main frame made to show
// another page comes back with the next hand-over, and a lookup that names a direction is made
// in that direction, whatever the page's lists show.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { fullPageFromWelcome, waitForInput, waitForText } from './lib/pages.mjs';
import { outputDir, tool } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('navigation', { skip: requires.firstMissing(requires.pipe, requires.pageSet) });
let program;
let full;

async function keepScreenshot(page, name) {
  const dir = path.join(outputDir, 'navigation');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

group.test('after the main frame was made to show about:blank, a hand-over brings the page back', async () => {
  program = await group.launch();
  full = await fullPageFromWelcome(program, 'māja');
  await waitForText(full, '#dictionary-results', 'house');
  // What the engine does for a link it cannot parse, without asking the program.
  const devtools = await full.target().createCDPSession();
  await devtools.send('Page.navigate', { url: 'about:blank#blocked' });
  await devtools.detach().catch(() => {});

  const sent = spawnSync(tool('pipesend'), ['oxdic://translatewordwithdetect/akmens/'],
    { env: group.fixture.env(), encoding: 'utf8' });
  assert.equal(sent.status, 0, sent.stderr);
  full = await program.page('default/dict.full.html');
  await waitForInput(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
  await waitFor(() => fs.existsSync(group.fixture.eventLog)
    && fs.readFileSync(group.fixture.eventLog, 'utf8').includes('Navigation refused: about:blank'),
  'the blanked frame in the event log');
  await keepScreenshot(full, 'back-after-about-blank');
});

group.test('a lookup in a named direction is made in it, not in the direction the page shows', async () => {
  await waitForReady(full);
  // The page shows English to Latvian, as chosen in its list.
  await full.select('#direction-from', '1033');
  await waitFor(async () => (await full.$eval('#direction-to', (list) => list.value)) === '1062',
    'the page to show English to Latvian');
  // As the machine-translation page asks, with its own direction.
  for (let time = 0; time < 3; time++) {
    await full.evaluate(() => { document.getElementById('dictionary-results').textContent = ''; });
    await full.evaluate(() => dict.minimal.getTranslations('1062-1033', 'māja'));
    await waitForText(full, '#dictionary-results', 'house');
  }
  await keepScreenshot(full, 'named-direction');
});

group.test('the program ends cleanly', async () => {
  await program.stopCleanly();
});
