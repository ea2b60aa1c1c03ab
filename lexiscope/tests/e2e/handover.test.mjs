// Hand-over through the socket, as the add-ins send it: the text's language is detected and the
// text reaches the page unchanged. Robustness: garbage on the socket leaves the program serving,
// and a quote in a configuration text does not break the pages' settings.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { glotterConfText, todaysNames } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { waitForInput, waitForText } from './lib/pages.mjs';
import { tool } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

// No interface language chosen: the switcher's product language gives it.
const group = scenarioGroup('handover', { skip: requires.firstMissing(requires.pipe, requires.pageSet),
  fixture: { settings: { UILanguage: null } } });
let program;

// Sends messages (texts, or { raw: bytes }) over one connection; returns pipesend's status and
// its reply lines.
function pipesend(...messages) {
  const args = [];
  messages.forEach((message, n) => {
    if (typeof message === 'string') {
      args.push(message);
    } else {
      const file = path.join(group.fixture.dir, `raw-${n}.bin`);
      fs.writeFileSync(file, message.raw);
      args.push('--raw', file);
    }
  });
  const result = spawnSync(tool('pipesend'), args, { env: group.fixture.env(), encoding: 'utf8' });
  if (result.error) throw result.error;
  return { status: result.status, replies: result.stdout.split('\n').filter((l) => l), stderr: result.stderr };
}

function handOver(text) {
  const sent = pipesend(`oxdic://translatewordwithdetect/${text}/`);
  assert.equal(sent.status, 0, sent.stderr);
  assert.match(sent.replies[0], /^[1-9][0-9]*$/);
}

// Waits until the full page holds text in search-input and the source language in direction-from.
async function waitForHandOver(text, from) {
  const full = await program.page('default/dict.full.html');
  await waitForInput(full, text);
  let shown = '';
  await waitFor(async () => {
    shown = await full.$eval('#direction-from', (list) => list.value).catch(() => '');
    return shown === from;
  }, () => `direction-from to be ${from} after "${text}"; it is "${shown}"`);
  return full;
}

// The same bytes on every run.
function noise(size, seed) {
  const bytes = Buffer.alloc(size);
  let state = seed;
  for (let i = 0; i < size; i++) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

group.test('a handed-over text is looked up from its detected language', async () => {
  program = await group.launch();
  await waitForReady(await program.page('default/'));
  // The welcome page passes it on to the full page.
  handOver('beautiful garden');
  await waitForHandOver('beautiful garden', '1033');
  handOver('skaistā vecpilsēta');
  await waitForHandOver('skaistā vecpilsēta', '1062');
});

group.test('a text with " and \\ arrives unchanged', async () => {
  const text = 'māja "ar\\jumtu\\"';
  handOver(text);
  await waitForHandOver(text, '1062');
});

group.test('random bytes and an oversized message on the socket leave the program serving', async () => {
  // Garbage is some text: it is answered like any other message, on the same connection.
  const garbage = pipesend({ raw: noise(3001, 7) }, { raw: noise(8192, 11) }, 'oxdic://null/');
  assert.equal(garbage.status, 0, garbage.stderr);
  assert.equal(garbage.replies.length, 3);
  // A message over 8192 bytes ends its connection, and nothing after it is read.
  const oversized = pipesend({ raw: Buffer.concat([noise(8193, 13), Buffer.alloc(2)]) }, 'oxdic://null/');
  assert.equal(oversized.status, 2, `pipesend: ${JSON.stringify(oversized)}`);
  // So does an empty one.
  assert.equal(pipesend({ raw: Buffer.alloc(0) }, 'oxdic://null/').status, 2);

  assert.ok(program.running, program.describeStatus());
  handOver('akmens');
  await waitForHandOver('akmens', '1062');
});

group.test('SIGTERM ends the program with status 0', async () => {
  await program.stopCleanly();
});

group.test('a product name with " and \\ still gives a settings document that the pages parse',
  async () => {
    const product = 'Ondrixo "Deskaras" \\ e2e';
    fs.writeFileSync(group.fixture.glotterConf, glotterConfText({ serviceUrl: group.fixture.serviceUrl, product }));
    program = await group.launch();
    const welcome = await program.page('default/');
    await waitForReady(welcome);
    // Built-in values would speak English and know no name days.
    await waitForText(welcome, '#btn-translate', 'Tulkot');
    await waitForText(welcome, '#name-days', todaysNames);
    // And the document the page parsed holds the name as it was configured.
    assert.equal(await welcome.evaluate(() => Settings.ProductName), product);
    await program.stopCleanly();
  });
