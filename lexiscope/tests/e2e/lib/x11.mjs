// The X11 group's hands on the display, through e2e-xhelper: another program's PRIMARY
// selection, and key presses sent with XTest.
import { spawn, spawnSync } from 'node:child_process';

import { waitFor } from './launcher.mjs';
import { tool } from './paths.mjs';

// Owns PRIMARY with text until stop() (or until another program takes it).
export async function ownPrimary(text) {
  const child = spawn(tool('e2e-xhelper'), ['primary', text], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  let ended = null;
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.on('data', (chunk) => { output += chunk; });
  child.on('exit', (code) => { ended = code; });
  await waitFor(() => {
    if (ended !== null) throw new Error(`e2e-xhelper ended with status ${ended}: ${output}`);
    return output.includes('owned');
  }, 'e2e-xhelper to own PRIMARY');
  return {
    stop() {
      if (ended === null) child.kill('SIGTERM');
    },
  };
}

// Presses the keys (keysym names) together, as a person does, e.g. 'Control_L', 'Shift_L', 't'.
export function pressKeys(...names) {
  const result = spawnSync(tool('e2e-xhelper'), ['keys', ...names], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`e2e-xhelper keys ${names.join(' ')}: ${result.stderr || result.error}`);
}
