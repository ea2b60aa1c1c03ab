// Where the build under test and the tests' own folders are. CTest sets the variables; a run by
// hand needs at least ONDRIX_BIN_DIR (the build's bin folder).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

function folderFromEnv(name, fallback) {
  const value = process.env[name];
  if (value) return path.resolve(value);
  if (fallback !== undefined) return fallback;
  throw new Error(`${name} is not set: point it at the build's folder (see lexiscope/tests/e2e/CMakeLists.txt)`);
}

export const sourceDir = folderFromEnv('ONDRIX_SOURCE_DIR', path.resolve(here, '../../../..'));
export const binDir = folderFromEnv('ONDRIX_BIN_DIR');
const buildDir = path.dirname(binDir);
// puppeteer-core, installed by `npm ci` into the build tree.
export const modulesDir = folderFromEnv('ONDRIX_E2E_MODULES', path.join(buildDir, 'lexiscope/tests/e2e/node_modules'));
// Screenshots and logs of failed scenarios.
export const outputDir = folderFromEnv('ONDRIX_E2E_OUTPUT', path.join(buildDir, 'Testing/e2e'));
// The groups' fixture folders; on the build's file system, so that the program can be linked.
export const workDir = folderFromEnv('ONDRIX_E2E_WORK', path.join(buildDir, 'e2e-work'));

export function tool(name) {
  return path.join(binDir, name);
}

export function toolExists(name) {
  try {
    fs.accessSync(tool(name), fs.constants.X_OK);
    return true;
  } catch {
    return false;
  }
}
