// The X11 group's hands on the display: another program's PRIMARY selection (the hot-key
// tests' x11_helper) and key presses sent with XTest (xdotool).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { waitFor } from './launcher.mjs';
import { tool, toolExists } from './paths.mjs';

// False when the display can be driven, else the reason why not.
export function canDrive() {
  if (!toolExists('x11_helper')) return 'x11_helper (the hot-key tests\' selection owner) is not built';
  const xdotool = spawnSync('xdotool', ['version'], { encoding: 'utf8' });
  if (xdotool.error) return 'xdotool is not installed';
  if (xdotool.status !== 0) return `xdotool cannot reach the display ${process.env.DISPLAY}: ${xdotool.stderr.trim()}`;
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

// openbox on the display, for the scenarios that need a window manager (its close key Alt+F4,
// focus on raise); resolves once it manages the screen. stop() ends it.
export async function startWindowManager(folder) {
  const started = path.join(folder, 'openbox.started');
  fs.rmSync(started, { force: true });
  const child = spawn('openbox', ['--sm-disable', '--startup', `touch '${started}'`],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  let ended = null;
  child.stderr.on('data', (chunk) => { errors += chunk; });
  child.on('exit', (code) => { ended = code; });
  await waitFor(() => {
    if (ended !== null) throw new Error(`openbox ended with status ${ended}: ${errors}`);
    return fs.existsSync(started);
  }, 'openbox to manage the screen');
  return {
    stop() {
      if (ended === null) child.kill('SIGTERM');
    },
  };
}

// The window that has the X input focus (its id as xdotool gives it).
export function activeWindow() {
  const result = spawnSync('xdotool', ['getactivewindow'], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`xdotool getactivewindow: ${result.stderr || result.error}`);
  return result.stdout.trim();
}

// Where the keyboard is, for a failure's message: the window with the X input focus and the one
// the window manager calls active, each with its title.
export function keyboardWhereabouts() {
  const titled = (args) => {
    const id = spawnSync('xdotool', args, { encoding: 'utf8' });
    if (id.status !== 0) return `none (${(id.stderr || '').trim()})`;
    const name = spawnSync('xdotool', ['getwindowname', id.stdout.trim()], { encoding: 'utf8' });
    return `${id.stdout.trim()} "${(name.stdout || '').trim()}"`;
  };
  return `X input focus on ${titled(['getwindowfocus', '-f'])}, active window ${titled(['getactivewindow'])}`;
}

// Clicks with the X pointer, as a person does, on the middle of the element of the page shown in
// the active window (the page fills the window's client area).
export async function clickOn(page, selector) {
  const point = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: (r.left + r.width / 2) * window.devicePixelRatio, y: (r.top + r.height / 2) * window.devicePixelRatio };
  });
  const result = spawnSync('xdotool', ['mousemove', '--window', activeWindow(), '--sync',
    String(Math.round(point.x)), String(Math.round(point.y)), 'click', '1'], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`xdotool click on ${selector}: ${result.stderr || result.error}`);
}

// Reads what an X window shows, again and again, until stop(): frames holds each change as
// { marked, dark }, the counts of its pixels of colour (e.g. 'f7fafd') and of dark (text) ones,
// and { hidden: true } when the window is unmapped (its first frame shown again follows).
export async function watchFrames(window, colour) {
  const child = spawn(tool('x11_helper'), ['frames', window, colour], { stdio: ['ignore', 'pipe', 'pipe'] });
  const frames = [];
  let output = '';
  let ended = null;
  let ready = false;
  child.stdout.on('data', (chunk) => {
    output += chunk;
    const lines = output.split('\n');
    output = lines.pop();
    for (const line of lines) {
      const found = line.match(/^frame (\d+) (\d+)$/);
      if (found) frames.push({ marked: Number(found[1]), dark: Number(found[2]) });
      if (line === 'hidden') frames.push({ hidden: true });
      if (line === 'ready') ready = true;
    }
  });
  child.on('exit', (code) => { ended = code; });
  await waitFor(() => {
    if (ended !== null) throw new Error(`x11_helper frames ended with status ${ended}`);
    return ready;
  }, 'x11_helper to read the window');
  return {
    frames,
    stop() {
      if (ended === null) child.kill('SIGTERM');
    },
  };
}

// The window that has the X input focus also without a window manager, which activeWindow needs.
export function focusedWindow() {
  const result = spawnSync('xdotool', ['getwindowfocus'], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`xdotool getwindowfocus: ${result.stderr || result.error}`);
  return result.stdout.trim();
}
