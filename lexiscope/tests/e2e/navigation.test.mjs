// The window stays on our pages, and a lookup goes where it says: a main frame made to show
// another page comes back with the next hand-over, and a lookup that names a direction is made
// in that direction, whatever the page's lists show.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { fullPageFromWelcome, pageState, waitForInput, waitForText } from './lib/pages.mjs';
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

const eventLog = () => (fs.existsSync(group.fixture.eventLog) ? fs.readFileSync(group.fixture.eventLog, 'utf8') : '');

function handOver(word) {
  const sent = spawnSync(tool('pipesend'), [`oxdic://translatewordwithdetect/${word}/`],
    { env: group.fixture.env(), encoding: 'utf8' });
  assert.equal(sent.status, 0, sent.stderr);
}

group.test('a missing page of our own host, by location or window.open, leaves the window on its last good page', async () => {
  const missing = 'lexiscope://default/no-such-page.html';
  for (const [how, go] of [
    ['location', (address) => { location.href = address; }],
    ['window.open', (address) => { window.open(address, '_self'); }],
  ]) {
    full = await program.page('default/dict.full.html');
    await waitForReady(full);
    await full.evaluate(() => { window.marker = 1; });
    const refused = eventLog().split('Navigation refused: lexiscope://default/no-such-page.html').length;
    await full.evaluate(go, missing).catch(() => {});
    // Back by itself: our page again, as a new document, the error page gone.
    await waitFor(async () => {
      const state = await pageState(full);
      return state && state.url === 'lexiscope://default/dict.full.html' && !state.marked && state.ready;
    }, async () => `the full page back after ${how}; the window shows ${JSON.stringify(await pageState(full))}`);
    assert.equal(eventLog().split('Navigation refused: lexiscope://default/no-such-page.html').length,
      refused + 1, how);
    // A hand-over goes to that page.
    const word = how === 'location' ? 'galds' : 'akmens';
    handOver(word);
    await waitForInput(full, word);
  }
  await keepScreenshot(full, 'back-after-missing-page');
});

// The render process of the window's page, as the program reports it.
async function renderProcess(mark) {
  const line = await program.waitForLog(/^render process \d+$/, { since: mark });
  return Number(line.split(' ').pop());
}

function killed(pid) {
  const ended = () => eventLog().split('Render process ended: status ').length;
  const before = ended();
  process.kill(pid, 'SIGKILL');
  return waitFor(() => ended() > before, 'the event log to tell of the ended render process');
}

group.test('a killed render process: the page comes back by itself, and a hand-over reaches it', async () => {
  full = await program.page('default/dict.full.html');
  await waitForReady(full);
  // The process that showed the page last.
  await renderProcess(0);
  let pid = 0;
  for (const line of program.logLinesSince(0)) {
    const found = /^render process (\d+)$/.exec(line);
    if (found) pid = Number(found[1]);
  }
  for (const then of ['nothing', 'a hand-over']) {
    await full.evaluate(() => { window.marker = 1; });
    const mark = program.logMark();
    await killed(pid);
    if (then === 'a hand-over') handOver('māja');
    pid = await renderProcess(mark);
    full = await program.page('default/dict.full.html');
    await waitFor(async () => {
      const state = await pageState(full);
      return state && !state.marked && state.ready;
    }, async () => `the full page back after the kill and ${then}; it shows ${JSON.stringify(await pageState(full))}`);
    if (then === 'a hand-over') await waitForInput(full, 'māja');
  }
  await keepScreenshot(full, 'back-after-killed-render-process');
});

// The full page asks, once loaded, whether its language can be spoken; the engine answers from its
// queue, late on a busy machine. The answer has reached the page when the log shows it after the
// page's last load end (an earlier page's answer, kept for this one, comes before that line).
async function speechAnswered() {
  const log = program.fixture.readShellLog();
  const since = Buffer.byteLength(log.slice(0, log.lastIndexOf('load end lexiscope://default/dict.full.html')));
  await program.waitForLog(/^script View\.toggleSpeaker\(/, { since });
}

// A script still on its way to the full page when the stopped one has loaded takes the window
// back to the full page, as a hand-over does: the stopped page stands in only until then. So the
// stopped page is shown once the full page has had its answers; a round that finds the full page
// back before its step (another script on its way) goes to the stopped page again.
group.test('the page that stands for a stopped one says so in the interface language; its button and a second start go back', async () => {
  for (const back of ['button', 'second start']) {
    for (let attempt = 1; ; ++attempt) {
      full = await program.page('default/dict.full.html');
      await waitForReady(full);
      await speechAnswered();
      await full.evaluate(() => { location.href = 'lexiscope://default/dict.stopped.html'; }).catch(() => {});
      const stopped = await program.page('default/dict.stopped.html');
      await waitForReady(stopped);
      const shown = await stopped.evaluate(() => {
        const text = document.getElementById('stopped-text');
        const button = document.getElementById('stopped-again');
        if (!text || !button) return null;
        return { text: text.innerText, button: button.innerText, expected: [MessageBag.text_pageStopped, MessageBag.label_tryAgain] };
      }).catch(() => null);
      if (shown) {
        assert.deepEqual([shown.text, shown.button], shown.expected);
        assert.ok(shown.text.length > 0 && shown.button.length > 0);
        await keepScreenshot(stopped, 'stopped-page');
      }
      const clicked = shown && back === 'button'
        ? await stopped.click('#stopped-again').then(() => true, () => false) : false;
      if (!shown || (back === 'button' && !clicked)) {
        assert.ok(attempt < 5, 'the stopped page never stayed until its step');
        continue;
      }
      if (back === 'second start') {
        const second = await group.launch({ devtools: false, name: 'second' });
        const status = await second.waitForExit();
        assert.equal(status.code, 0, second.describeStatus());
      }
      break;
    }
    full = await program.page('default/dict.full.html');
    await waitForReady(full);
  }
});

group.test('the program ends cleanly', async () => {
  await program.stopCleanly();
});
