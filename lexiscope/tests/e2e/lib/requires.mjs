// What a scenario needs besides the program: the tools built with it and the programs that
// scripts/install-deps installs. Each need is false when present, else the reason.
//
// Under CTest (make test sets ONDRIX_E2E_STRICT) and CI a missing need fails the group with its
// reason: node:test counts a skipped test as passed, so a machine without the tools would
// otherwise pass the suite without running it. Only a run by hand outside them skips.
import { toolExists } from './paths.mjs';

export const strict = process.env.CI === 'true' || process.env.ONDRIX_E2E_STRICT === '1';

// The page set, the natives and the windows are served with tools/svcstub.
export const pageSet = toolExists('svcstub') ? false : 'tools/svcstub is not built';

// The named pipe and the hot key are driven with tools/pipesend.
export const pipe = toolExists('pipesend') ? false : 'tools/pipesend is not built';

// The first reason among the needs, or false when all are present: the value for a group's or
// a test's skip option. Strict, it throws instead, which fails the test file with the reason.
export function firstMissing(...needs) {
  const reason = needs.find((need) => need) || false;
  if (reason && strict) {
    throw new Error(`the end-to-end tests cannot run: ${reason} `
      + '(build every target and run scripts/install-deps)');
  }
  return reason;
}
