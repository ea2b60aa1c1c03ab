// The X11 group's hands on the display: another program's PRIMARY selection (the hot-key
// tests' x11_helper) and key presses sent with XTest (xdotool).
import { spawn, spawnSync } from 'node:child_process';

import { waitFor } from './launcher.mjs';
import { tool, toolExists } from './paths.mjs';

// False when the display can be driven, else the reason why not.
export function canDrive() {
  if (!toolExists('x11_helper')) return 'x11_helper (the hot-key tests\' selection owner) is not built';
  if (spawnSync('xdotool', ['version']).status !== 0) return 'xdotool is not installed';
  return false;
}

// Owns PRIMARY with text until stop() (or until another program takes it).
export async function ownPrimary(text) {
  const child = spawn(tool('x11_helper'), ['primary', text], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  let ended = null;
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.on('data', (chunk) => { output += chunk; });
  child.on('exit', (code) => { ended = code; });
  await waitFor(() => {
    if (ended !== null) throw new Error(`x11_helper ended with status ${ended}: ${output}`);
    return output.includes('ready');
  }, 'x11_helper to own PRIMARY');
  return {
    stop() {
      if (ended === null) child.kill('SIGTERM');
    },
  };
}

// Presses a key combination as a person does, e.g. 'ctrl+shift+t'.
export function pressKeys(combination) {
  const result = spawnSync('xdotool', ['key', combination], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`xdotool key ${combination}: ${result.stderr || result.error}`);
}

// Types text into the window that has the X input focus, key by key, as a person does.
export function typeText(text) {
  const result = spawnSync('xdotool', ['type', '--delay', '40', text], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`xdotool type ${text}: ${result.stderr || result.error}`);
}

// Waits for a default-view page that shows the hot key's lookup of word: the word in its
// search box and meaning in its results. Gives the page and what it showed, with the
// direction and whether the search box has the keyboard focus.
export function waitForDefaultViewLookup(program, word, meaning) {
  return waitFor(async () => {
    for (const page of await program.openPages()) {
      if (!page.url().startsWith('lexiscope://default/')) continue;
      const shown = await page.evaluate(() => {
        const input = document.getElementById('search-input');
        const results = document.getElementById('dictionary-results');
        const from = document.getElementById('direction-from');
        const to = document.getElementById('direction-to');
        return {
          input: input ? input.value : null,
          results: results ? results.textContent : '',
          direction: from && to ? `${from.value}-${to.value}` : '',
          focused: document.hasFocus() && document.activeElement === input,
        };
      }).catch(() => null);
      if (shown && shown.input === word && shown.results.includes(meaning)) return { page, shown };
    }
    return false;
  }, `a default-view page with "${word}" in search-input and "${meaning}" in dictionary-results`);
}
