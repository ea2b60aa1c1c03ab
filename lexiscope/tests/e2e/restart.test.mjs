// A render process that ends at any moment leads the window back to a page of ours with the word
// it showed, or was handed meanwhile; the main frame never shows one of our files that is no page.
// The render processes end as the system ends them, by SIGKILL; SIGSTOP holds one where a row
// needs it (before its first load, in the middle of a load).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { scenarioGroup } from './lib/group.mjs';
import { patience, waitFor, waitForReady } from './lib/launcher.mjs';
import { pageState, waitForInput, waitForText } from './lib/pages.mjs';
import { outputDir, tool } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('restart', { skip: requires.firstMissing(requires.pipe, requires.pageSet) });
let program;
// The restarts of the stopped page's row are counted over this time.
const restartWindowSeconds = 300;

async function keepScreenshot(page, name) {
  const dir = path.join(outputDir, 'restart');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name.replace(/[^A-Za-z0-9]+/g, '-')}.png`) });
}

const eventLog = () => (fs.existsSync(group.fixture.eventLog) ? fs.readFileSync(group.fixture.eventLog, 'utf8') : '');
const count = (text, part) => text.split(part).length - 1;

function handOver(word) {
  const sent = spawnSync(tool('pipesend'), [`oxdic://translatewordwithdetect/${word}/`],
    { env: group.fixture.env(), encoding: 'utf8' });
  assert.equal(sent.status, 0, sent.stderr);
}

const killRenderProcesses = (pids) => program.endRenderProcesses(pids);

// Holds every render process where it stands.
const stopRenderProcesses = () => program.renderProcesses().map((pid) => {
  process.kill(pid, 'SIGSTOP');
  return pid;
});

async function markedFullPage() {
  const full = await program.page('default/dict.full.html');
  await waitForReady(full);
  await full.evaluate(() => { window.marker = 1; });
  return full;
}

// The full page after a kill: a new document of the full page, ready.
async function fullPageBack(what) {
  let full;
  await waitFor(async () => {
    full = await program.page('default/dict.full.html');
    const state = await pageState(full);
    return state && state.url === 'lexiscope://default/dict.full.html' && !state.marked && state.ready;
  }, async () => `the full page back ${what}; it shows ${JSON.stringify(await pageState(full))}`);
  return full;
}

// Each row ends its render process at another moment, and says which word the full page shows
// afterwards, and that word's translation.
const rows = [
  ['before the first load', async () => {
    // SIGSTOP as soon as the new window's render process is there: the first load cannot end.
    // A machine fast enough to load the page first gets another start.
    for (let attempt = 1; ; ++attempt) {
      program = await group.launch({ attach: false });
      const held = await waitFor(() => {
        const pids = stopRenderProcesses();
        return pids.length > 0 && pids;
      }, 'the first render process');
      if (!program.logLinesSince(0).some((line) => line.startsWith('load end'))) {
        await killRenderProcesses(held);
        break;
      }
      assert.ok(attempt < 5, 'the first page loaded before its render process could be held, five times');
      await program.kill();
    }
    await program.connect();
    // Back at the address the window opened with, and a hand-over reaches it.
    const welcome = await program.page('default/', undefined, { exact: true });
    await waitForReady(welcome);
    assert.ok(!eventLog().includes('Navigation refused: lexiscope://default/'), eventLog());
    handOver('māja');
    return { word: 'māja', entry: 'house' };
  }],
  ['during a load', async () => {
    await markedFullPage();
    const held = stopRenderProcesses();
    const mark = program.logMark();
    // Home, from the engine's side: the page cannot take part in it.
    const target = program.browser.targets().find((t) => t.url() === 'lexiscope://default/dict.full.html');
    const devtools = await target.createCDPSession();
    devtools.send('Page.navigate', { url: 'lexiscope://default/' }).catch(() => {});
    await program.waitForLog('load start lexiscope://default/', { since: mark });
    await killRenderProcesses(held);
    await devtools.detach().catch(() => {});
    return { word: 'māja', entry: 'house' };
  }],
  ['100 ms after a hand-over', async () => {
    await markedFullPage();
    handOver('akmens');
    await sleep(100);
    await killRenderProcesses();
    return { word: 'akmens', entry: 'stone' };
  }],
  ['on the stopped page, twice within the restarts window', async () => {
    // A fresh program: no restarts counted yet. Its restarts are counted over five minutes, so
    // that the kills below fall inside the window however slow the machine is.
    await program.stopCleanly();
    program = await group.launch({ env: { ONDRIX_RESTART_WINDOW_S: restartWindowSeconds } });
    const welcome = await program.page('default/', undefined, { exact: true });
    await waitForReady(welcome);
    handOver('galds');
    await waitForText(await markedFullPage(), '#dictionary-results', 'table');
    // The page's restarts run out: the stopped page says so.
    let stopped;
    for (let kill = 1; !stopped; ++kill) {
      assert.ok(kill <= 10, 'the stopped page never came');
      await markedFullPage();
      await killRenderProcesses();
      await waitFor(async () => {
        const state = await pageState(await program.page('default/'));
        if (state && state.url === 'lexiscope://default/dict.stopped.html' && state.ready) {
          stopped = await program.page('default/dict.stopped.html');
          return true;
        }
        return state && state.url === 'lexiscope://default/dict.full.html' && !state.marked && state.ready;
      }, 'the full page or the stopped page after the kill');
    }
    // Its own render process ends twice: it comes back each time, with its button.
    const stoppedMark = program.logMark();
    for (let time = 1; time <= 2; ++time) {
      await stopped.evaluate(() => { window.marker = 1; });
      await killRenderProcesses();
      await waitFor(async () => {
        stopped = await program.page('default/dict.stopped.html');
        const state = await pageState(stopped);
        return state && !state.marked && state.ready
          && await stopped.$eval('#stopped-again', (button) => button.offsetParent !== null).catch(() => false);
      }, `the stopped page back after its render process ended (${time})`);
      await keepScreenshot(stopped, `stopped page after its render process ended ${time}`);
    }
    // Once the window is over the page is tried again.
    await program.waitForLog('load end lexiscope://default/dict.full.html',
      { since: stoppedMark, timeout: restartWindowSeconds * 1000 + patience });
    return { word: 'galds', entry: 'table' };
  }],
];

for (const [when, end] of rows) {
  group.test(`a render process that ends ${when}: the window comes back to a page of ours with its word`, async () => {
    const { word, entry } = await end();
    const full = await fullPageBack(`after a render process ended ${when}`);
    await waitForInput(full, word);
    await waitForText(full, '#dictionary-results', entry);
    await keepScreenshot(full, `back after ${when}`);
  });
}

group.test('our pictures, scripts and style sheets are no page: the main frame is refused them', async () => {
  for (const file of ['Images/16_add.svg', 'dict.main.js', 'dict.main.css']) {
    const address = `lexiscope://default/${file}`;
    const full = await markedFullPage();
    const refused = count(eventLog(), `Navigation refused: ${address}`);
    await full.evaluate((a) => { location.href = a; }, address).catch(() => {});
    await waitFor(() => count(eventLog(), `Navigation refused: ${address}`) > refused, `${address} refused`);
    // The page stays as it was, and a hand-over and a second start leave it there.
    handOver('māja');
    const second = await group.launch({ devtools: false, name: 'second' });
    assert.equal((await second.waitForExit()).code, 0, second.describeStatus());
    await waitForInput(full, 'māja');
    const state = await pageState(full);
    assert.deepEqual(state && [state.url, state.marked], ['lexiscope://default/dict.full.html', true], file);
  }
});

group.test('the program ends cleanly', async () => {
  await program.stopCleanly();
});
