// Services: machine translation of an unknown text, the terminology block, a hostile context
// answer and a link in it, and a translated document downloaded from the machine-translation
// page into the Downloads folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { patience, waitFor, waitForReady } from './lib/launcher.mjs';
import { fullPageFromWelcome, search, shownText, waitForText } from './lib/pages.mjs';
import * as requires from './lib/requires.mjs';

// What the stand-in service hands out as the translated document.
const translatedLetter = 'PK\u0003\u0004 e2e translated letter\n';
const group = scenarioGroup('services', {
  skip: requires.firstMissing(requires.pageSet),
  services: { routes: ['GET\t/Download.aspx\te2e-letter.docx'], files: { 'e2e-letter.docx': translatedLetter } },
});
let program;
let full;

const hex = (n) => `0x${n.toString(16).toUpperCase()}`;

group.test('a two-word unknown text shows the machine translation below the result', async (t) => {
  program = await group.launch();
  full = await fullPageFromWelcome(program, 'māja');

  const mark = program.logMark();
  await search(full, 'divi vārdi');
  const shown = await waitForText(full, '#results', 'two words, translated by the machine');
  const message = await shownText(full, '#results .dic-message');
  assert.match(message, /\S/, shown);
  assert.ok(shown.indexOf(message) < shown.indexOf('two words, translated by the machine'), shown);
  // For the closing note: what the main frame routed during the run.
  const routed = [...new Set(program.routedMessagesSince(mark).map((m) => m.number))];
  t.diagnostic(`routed during a machine-translation run: ${routed.map(hex).join(' ')}`);
  assert.ok(routed.includes(0x8007), 'no results (WM_SHOWRESULTS) were posted');
});

group.test('the terminology block shows the service\'s answer without running its scripts', async () => {
  await search(full, 'māja');
  await waitForText(full, '#dictionary-results', 'house');
  await full.click('#btn-enable-qdr');
  await waitForText(full, '#qdr-results', 'Term from the service');
  const active = await full.$$eval('#qdr-results script, #qdr-results [onerror], #qdr-results a[href^="javascript"]',
    (all) => all.map((e) => e.outerHTML));
  assert.deepEqual(active, []);
  assert.equal(await full.evaluate(() => typeof window.qdrScriptRan), 'undefined');
});

// The context answer for "alus" (the page tests' contexts-hostile.html) tries a re-parsed
// noscript image, an animated SVG link and a plain image error: each would download into
// Downloads, switch the history off and open a link through the natives.
group.test('a hostile context answer on a full-page lookup runs nothing and changes nothing', async () => {
  const saveHistory = group.fixture.regValue(settingsKey, 'SaveHistory');
  assert.ok(saveHistory !== null);
  await search(full, 'alus');
  await waitForText(full, '#dictionary-results', 'beer');
  await waitForText(full, '#context-panel .context-results', 'A glass of alus');
  // Whatever the answer holds has loaded or failed, and its handlers have had their turn.
  await waitFor(() => full.evaluate(() => new Promise((settled) => setTimeout(settled, 0))
    .then(() => [...document.images].every((image) => image.complete))), 'the images of the page to settle');
  const left = await full.$$eval('#context-panel img, #context-panel svg, #context-panel noscript, '
    + '#context-panel [onerror], #context-panel a[href^="javascript"]', (all) => all.map((e) => e.outerHTML));
  assert.deepEqual(left, []);
  await full.hover('#context-panel .context-results');
  assert.deepEqual(fs.readdirSync(group.fixture.downloads), []);
  assert.equal(group.fixture.regValue(settingsKey, 'SaveHistory'), saveHistory);
  assert.ok(!group.fixture.readXdgOpenLog().includes('pwned'), group.fixture.readXdgOpenLog());
});

group.test('a web link in a service answer opens in the user\'s browser and the window stays', async () => {
  const link = 'https://example.invalid/alus?from=context';
  // Ids of an answer do not survive the cleaning; the link is found by its address.
  await full.click(`#context-panel a[href="${link}"]`);
  await waitFor(() => group.fixture.readXdgOpenLog().includes(link),
    () => `xdg-open to be asked for ${link}; it was asked for ${JSON.stringify(group.fixture.readXdgOpenLog())}`);
  assert.equal(full.url(), 'lexiscope://default/dict.full.html');
  assert.match(await shownText(full, '#context-panel .context-results'), /A glass of alus/);
  assert.deepEqual(fs.readdirSync(group.fixture.downloads), []);
});

group.test('a completed document\'s download link saves it in Downloads and opens it', async () => {
  await full.click('#btn-home');
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  await welcome.click('#tile-doc');
  const mt = await program.page('default/dict.mt.html');
  await waitForReady(mt);
  await waitFor(() => mt.$eval('#mt-document', (e) => e.offsetParent !== null).catch(() => false),
    'the machine-translation page in document mode');
  const letter = path.join(group.fixture.dir, 'letter.docx');
  fs.writeFileSync(letter, 'PK\u0003\u0004 e2e letter\n');
  // Chosen in the file dialog that the file button opens.
  const [chooser] = await Promise.all([mt.waitForFileChooser(), mt.click('#mt-file')]);
  await chooser.accept([letter]);
  // The stand-in reports the upload translating, then completed.
  await waitFor(() => mt.$eval('#mt-download', (a) => a.offsetParent !== null).catch(() => false),
    'the download link of the translated document');
  await mt.click('#mt-download');
  const saved = path.join(group.fixture.downloads, 'letter lv.docx');
  await waitFor(() => fs.existsSync(saved) && fs.readFileSync(saved, 'utf8') === translatedLetter,
    () => `${saved} with the translated document; Downloads holds ${JSON.stringify(fs.readdirSync(group.fixture.downloads))}`);
  await waitFor(() => group.fixture.readXdgOpenLog().includes(saved),
    () => `xdg-open to be asked for ${saved}; it was asked for ${JSON.stringify(group.fixture.readXdgOpenLog())}`);
});

group.test('SIGTERM ends the program with status 0', async () => {
  await program.stopCleanly();
});
