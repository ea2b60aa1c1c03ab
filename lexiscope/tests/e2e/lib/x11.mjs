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
