// A slow lookup never holds up what comes after it: while a dictionary's lookup waits for the
// engine to ask it to stop (two minutes at most, the fixture's slow reader), a hand-over is
// looked up and shown, and SIGTERM ends the program, each well before that lookup would end.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';

import { slowWord } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitFor } from './lib/launcher.mjs';
import { fullPageFromWelcome, search, waitForInput, waitForText } from './lib/pages.mjs';
import { tool } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('slowlookup', { fixture: { slowReader: true },
  skip: requires.firstMissing(requires.pipe, requires.pageSet) });
let program;
let full;

// Far less than the two minutes the slow lookup takes unless it is stopped.
const takeOver = 30_000;

// Looks the slow word up on the full page and waits until the slow reader is in its lookup.
async function startSlowLookup() {
  fs.rmSync(group.fixture.slowLookupStarted, { force: true });
  await search(full, slowWord);
  await waitFor(() => fs.existsSync(group.fixture.slowLookupStarted), 'the slow lookup to start');
}

group.test('a hand-over during a slow lookup is shown at once', async () => {
  program = await group.launch();
  full = await fullPageFromWelcome(program, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
  await startSlowLookup();
  const sent = spawnSync(tool('pipesend'), ['oxdic://translatewordwithdetect/ūdens/'],
    { env: group.fixture.env(), encoding: 'utf8' });
  assert.equal(sent.status, 0, sent.stderr);
  await waitForInput(full, 'ūdens');
  await waitForText(full, '#dictionary-results', 'water', takeOver);
});

group.test('SIGTERM during a slow lookup ends the program at once with status 0', async () => {
  await startSlowLookup();
  await program.stopCleanly(takeOver);
});
