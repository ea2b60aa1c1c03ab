// The program on an X server as a desktop sees it (a bare Xvfb): each window is
// mapped once with its page in it, at start and on the compact <-> full switch; a new hot key
// is grabbed in place while the settings page stays; Ctrl+Q in a window ends the program.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after } from 'node:test';

import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { clickClosing, fullPageFromWelcome } from './lib/pages.mjs';
import * as requires from './lib/requires.mjs';
import { outputDir, tool } from './lib/paths.mjs';
import { canDrive, ownPrimary, pressKeys, waitForDefaultViewLookup } from './lib/x11.mjs';

const group = scenarioGroup('desktop', {
  display: 'x11',
  skip: requires.firstMissing(requires.pageSet, requires.pipe, requires.settings, canDrive()),
});
let program;
let maps;
// The shell log before the new hot key's lookup.
let lookupMark;
after(() => maps && maps.child.kill('SIGTERM'));

// x11_helper's report of the top-level windows' maps, unmaps and destructions, from now on.
async function watchMaps() {
  const child = spawn(tool('x11_helper'), ['maps'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const watch = { lines: [], child };
  let rest = '';
  child.stdout.on('data', (chunk) => {
    rest += chunk;
    const parts = rest.split('\n');
    rest = parts.pop();
    watch.lines.push(...parts);
  });
  await waitFor(() => watch.lines.includes('ready'), 'x11_helper to watch the windows');
  watch.mark = () => watch.lines.length;
  // The program's windows mapped since the mark: window id → times mapped; and the ids of
  // those that were then unmapped or destroyed.
  watch.since = (mark, pid) => {
    const mapped = new Map();
    const gone = [];
    for (const line of watch.lines.slice(mark)) {
      const [what, id, owner] = line.split(' ');
      if (what === 'map' && Number(owner) === pid) mapped.set(id, (mapped.get(id) || 0) + 1);
      else if ((what === 'unmap' || what === 'destroy') && mapped.has(id)) gone.push(`${what} ${id}`);
    }
    return { mapped: Object.fromEntries(mapped), gone };
  };
  return watch;
}

group.test('at start the default window is mapped once, with its page', async () => {
  maps = await watchMaps();
  program = await group.launch();
  await program.waitForLog('window shown default');
  const welcome = await program.page('default/');
  await waitForReady(welcome);
  await waitFor(() => Object.keys(maps.since(0, program.child.pid).mapped).length > 0,
    'the default window to be mapped');
  const seen = maps.since(0, program.child.pid);
  assert.deepEqual(Object.values(seen.mapped), [1], JSON.stringify(seen));
  assert.deepEqual(seen.gone, []);
});

group.test('the compact <-> full switch maps each new window once', async () => {
  const full = await fullPageFromWelcome(program, 'māja');
  for (const [button, page, shown] of [['#btn-compact', 'compact/', 'window shown compact'],
    ['#btn-full', 'default/dict.full.html', 'window shown default']]) {
    const from = button === '#btn-compact' ? full : await program.page('compact/');
    const mark = maps.mark();
    const logMark = program.logMark();
    await clickClosing(from, button);
    await program.waitForLog(shown, { since: logMark });
    await waitForReady(await program.page(page));
    await waitFor(() => Object.keys(maps.since(mark, program.child.pid).mapped).length > 0,
      `the window of ${page} to be mapped`);
    const seen = maps.since(mark, program.child.pid);
    assert.deepEqual(Object.values(seen.mapped), [1], `${button}: ${JSON.stringify(seen)}`);
    assert.deepEqual(seen.gone, [], button);
  }
});

group.test('a new hot key is grabbed in place: the settings page stays, the old key does nothing', async () => {
  const full = await program.page('default/dict.full.html');
  await full.click('#btn-settings');
  const settings = await program.page('default/dict.settings.html');
  await waitForReady(settings);
  await waitFor(() => settings.evaluate(() => {
    const box = document.getElementById('hotKeyBox');
    return box && box.value === 'Shift+Ctrl+T';
  }), 'the hot-key box with the stored key');

  const mark = program.logMark();
  await settings.focus('#hotKeyBox');
  await settings.keyboard.down('Shift');
  await settings.keyboard.down('Control');
  await settings.keyboard.press('KeyY');
  await settings.keyboard.up('Control');
  await settings.keyboard.up('Shift');
  // Y is 89; Shift and Ctrl are 4 and 2.
  await program.waitForLog('hot key 6 89 registered', { since: mark });
  assert.equal(await settings.evaluate(() => document.getElementById('hotKeyBox').value), 'Shift+Ctrl+Y');
  assert.ok(settings.url().endsWith('dict.settings.html'), settings.url());
  assert.deepEqual(program.logLinesSince(mark).filter((l) => l.startsWith('load end')), []);

  // Keys pressed now come from elsewhere, not into the box that records a new key.
  await settings.evaluate(() => document.activeElement.blur());
  const selection = await ownPrimary('māja');
  try {
    lookupMark = program.logMark();
    // The old key first: it would be reported before the new one.
    pressKeys('ctrl+shift+t');
    pressKeys('ctrl+shift+y');
    await program.waitForLog('hot key pressed māja', { since: lookupMark });
    assert.deepEqual(program.logLinesSince(lookupMark).filter((l) => l.startsWith('hot key pressed')),
      ['hot key pressed māja']);
  } finally {
    selection.stop();
  }
});

// The window goes from the settings page through the welcome page to the full page; the
// lookup and its results wait for the page that shows them.
group.test('the new key\'s lookup from the settings page shows its entry', async () => {
  const { page } = await waitForDefaultViewLookup(program, 'māja', 'house');
  assert.ok(page.url().endsWith('dict.full.html'), page.url());
  const dir = path.join(outputDir, 'desktop');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, 'hot-key-change-lookup.png') });
  assert.deepEqual(program.consoleSince(lookupMark).filter((l) => /View is not defined/.test(l)), []);
});

group.test('Ctrl+Q in a window ends the program in order', async () => {
  const window = spawnSync('xdotool', ['search', '--onlyvisible', '--pid', String(program.child.pid)],
    { encoding: 'utf8' }).stdout.trim().split('\n')[0];
  assert.ok(window, 'a visible window of the program');
  const focus = spawnSync('xdotool', ['windowfocus', '--sync', window], { encoding: 'utf8' });
  assert.equal(focus.status, 0, focus.stderr);
  pressKeys('ctrl+q');
  const status = await program.waitForExit();
  assert.equal(status.code, 0, program.describeStatus());
});
