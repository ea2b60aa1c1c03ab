// What a scenario needs of the program, by the tools that come with it: each is false when
// present, else the reason to skip (node:test skips on any other value, null included).
import fs from 'node:fs';
import path from 'node:path';

import { sourceDir, toolExists } from './paths.mjs';

// The page set comes with tools/svcstub, after the natives and the windows it uses.
export const pageSet = toolExists('svcstub') ? false
  : 'tools/svcstub is not built: the page set, natives and windows are not there yet';

// The named pipe and the hot key come with tools/pipesend.
export const pipe = toolExists('pipesend') ? false
  : 'tools/pipesend is not built: no pipe and hot key yet';

// The settings page comes with the settings natives (the history among them).
function placeholder(file) {
  try {
    return fs.readFileSync(path.join(sourceDir, file), 'utf8').startsWith('// Placeholder');
  } catch {
    return true;
  }
}
export const settings = placeholder('lexiscope/pages/dict.settings.js')
  ? 'the settings page and natives are not there yet' : false;

// The user-dictionary, external-resource and clipboard natives.
export const natives = fs.existsSync(path.join(sourceDir, 'lexiscope/shell/natives/user_dictionary_natives.cpp'))
  ? false : 'the user-dictionary and external-resource natives are not there yet';

export function firstMissing(...needs) {
  return needs.find((need) => need) || false;
}
