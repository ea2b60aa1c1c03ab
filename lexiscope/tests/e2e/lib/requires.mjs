// What a scenario needs of the program, by the tools that come with it: each is null when
// present, else the reason to skip.
import { toolExists } from './paths.mjs';

// The page set comes with tools/svcstub, after the natives and the windows it uses.
export const pageSet = toolExists('svcstub') ? null
  : 'tools/svcstub is not built: the page set, natives and windows are not there yet';

// The named pipe and the hot key come with tools/pipesend.
export const pipe = toolExists('pipesend') ? null
  : 'tools/pipesend is not built: no pipe and hot key yet';

export function firstMissing(...needs) {
  return needs.find((need) => need) || null;
}
