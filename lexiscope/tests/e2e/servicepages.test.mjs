// The service pages from the welcome page's tiles: the encyclopedia, text recognition, templates,
// feedback and machine translation of a text, each saying what really happened, with a service
// and without one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { settingsKey, signValue } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { patience, waitFor, waitForReady } from './lib/launcher.mjs';
import { shownText, waitForText } from './lib/pages.mjs';
import { outputDir } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

// A machine-translation service whose systems list comes 2 s late.
const heldServices = {
  routes: ['GET\t/held/GetSystems.aspx\tsystems.json\tdelay=2000',
    'GET\t/held/GetWordLimit.aspx\tword-limit.json',
    'POST\t/held/getTranslation.aspx\tmt-default.json'],
};
const group = scenarioGroup('servicepages', {
  skip: requires.firstMissing(requires.pageSet, requires.natives), services: heldServices,
});
let program;

// The interface text of a key, from the page's own table.
const message = (page, key) => page.evaluate((k) => MessageBag[k], key);

async function shot(page, name) {
  const dir = path.join(outputDir, 'servicepages');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

// Sets one service line of the switcher's configuration (read at start); null leaves it out.
function setService(index, address) {
  const file = group.fixture.glotterConf;
  const lines = fs.readFileSync(file, 'utf8').split('\n')
    .filter((line) => !line.startsWith(`config\tSERVICE\t${index}\t`));
  if (address !== null) lines.splice(lines.length - 1, 0, `config\tSERVICE\t${index}\t${address}`);
  fs.writeFileSync(file, lines.join('\n'));
}

function requestsTo(pathPart) {
  return fs.readFileSync(group.fixture.serviceLog, 'utf8').split('\n').filter((l) => l)
    .map((l) => JSON.parse(l)).filter((r) => r.path.includes(pathPart));
}

// From the welcome page through one of its tiles to the page it opens.
async function openTile(tile, address) {
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  await welcome.click(tile);
  const page = await program.page(address);
  await waitForReady(page);
  return page;
}

async function home(page) {
  await page.click('#btn-home');
}

group.test('the encyclopedia shows an article and says when nothing is found', async () => {
  // Text recognition answers under its own path, with the text after two polls.
  setService(4, `${group.services.base}/ocr`);
  program = await group.launch();
  const reference = await openTile('#tile-reference', 'default/dict.reference.html');
  await reference.type('#search-input', 'Rīga');
  await reference.keyboard.press('Enter');
  await waitForText(reference, '#reference-article h2', 'Rīga');
  // The service's picture address that would run a script is gone.
  assert.equal(await reference.$eval('#reference-article img', (img) => img.getAttribute('src') || ''), '');
  await shot(reference, 'reference-article');
  await reference.click('#search-input', { clickCount: 3 });
  await reference.type('#search-input', 'nekas');
  await reference.keyboard.press('Enter');
  await waitForText(reference, '#reference-article', await message(reference, 'text_nothingFound'));
  await home(reference);
});

group.test('text recognition reads a chosen picture and hands the text to translation', async () => {
  const ocr = await openTile('#tile-ocr', 'default/dict.ocr.html');
  // "Translate another document" only once there is a document done with.
  const offered = () => ocr.$eval('#ocr-new', (b) => b.offsetParent !== null);
  assert.equal(await offered(), false);
  const picture = path.join(group.fixture.dir, 'page.png');
  fs.writeFileSync(picture, Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex'));
  const [chooser] = await Promise.all([ocr.waitForFileChooser(), ocr.click('#ocr-file')]);
  await chooser.accept([picture]);
  await ocr.click('#ocr-recognize');
  await waitFor(() => ocr.$eval('#ocr-result', (area) => area.offsetParent !== null && area.value).catch(() => ''),
    'the recognised text');
  assert.equal((await ocr.$eval('#ocr-result', (area) => area.value)).trim(), 'Recognised text of the picture');
  assert.equal(requestsTo('/ocr/StartProcess').length, 1);
  await shot(ocr, 'ocr-recognised');
  assert.equal(await offered(), true);
  await ocr.click('#ocr-new');
  // It starts over: no text, no picture, and the button gone until the next document.
  assert.deepEqual(await ocr.evaluate(() => [$('#ocr-result').is(':visible'), $('#ocr-preview').is(':visible'),
    $('#ocr-file').val()]), [false, false, '']);
  assert.equal(await offered(), false);
  await home(ocr);
});

// Templates are for a word processor this system does not have: the home page leads nowhere
// near them (the templates page's own notice is a page test).
group.test('the home page offers no templates tile', async () => {
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  await waitFor(() => welcome.evaluate(() => $('#tile-text').is(':visible')), 'the tiles');
  assert.equal(await welcome.evaluate(() => $('#tile-templates').is(':visible')), false);
});

// A tile of a program that is not installed says so on a click, not only in its tooltip.
group.test('a click on the tile of a program that is not installed says why it does nothing', async () => {
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  for (const tile of ['#tile-pennon', '#tile-sayvo']) {
    assert.equal(await welcome.$eval(tile, (t) => t.classList.contains('not-installed')), true, tile);
    await welcome.click(tile);
    const name = await welcome.$eval(tile, (t) => t.innerText.trim());
    const told = await welcome.evaluate((n) => MessageBag.text_programNotInstalled.replace('%s', n), name);
    await waitForText(welcome, '#welcome-notice', told);
  }
  assert.equal(welcome.url(), 'lexiscope://default/');
  await shot(welcome, 'tile-not-installed');
});

group.test('without a report service the feedback page says so and sends nothing', async () => {
  const involve = await openTile('#tile-involve', 'default/dict.involve.html');
  await waitForText(involve, '#involve-status', await message(involve, 'text_serviceNotSetUp'));
  await involve.type('#involve-comment', 'Works well');
  await involve.click('#involve-send');
  assert.equal(await involve.$eval('#involve-send', (b) => b.disabled), true);
  assert.equal(await involve.$eval('#involve-status', (s) => s.innerText), await message(involve, 'text_serviceNotSetUp'));
  assert.deepEqual(requestsTo('report'), []);
  await shot(involve, 'feedback-no-service');
  await home(involve);
});

group.test('machine translation of a text with the service shows its translation', async () => {
  const mt = await openTile('#tile-text', 'default/dict.mt.html');
  await waitFor(() => mt.evaluate(() => View.mtReady && !$('#mt-translate').prop('disabled')), 'the systems list');
  await mt.type('#mt-source', 'good day');
  await mt.click('#mt-translate');
  await waitForText(mt, '#mt-result', 'a machine translation');
  assert.equal(await mt.$eval('#mt-status', (s) => s.innerText), '');
  await program.stopCleanly();
});

group.test('text typed while the systems list is on its way is kept and translated', async () => {
  setService(3, `${group.services.base}/held`);
  program = await group.launch();
  const mt = await openTile('#tile-text', 'default/dict.mt.html');
  // The first word before the list comes, the rest after it, at a person's pace.
  await mt.type('#mt-source', 'good');
  await waitFor(() => mt.evaluate(() => View.mtReady && !$('#mt-translate').prop('disabled')), 'the systems list');
  await mt.type('#mt-source', ' day', { delay: 100 });
  assert.equal(await mt.$eval('#mt-source', (area) => area.value), 'good day');
  await mt.click('#mt-translate');
  await waitForText(mt, '#mt-result', 'a machine translation');
  assert.deepEqual(requestsTo('/held/getTranslation.aspx').map((r) => r.form.text), ['good day']);
  await shot(mt, 'mt-typed-while-waiting');
  await program.stopCleanly();
});

group.test('with a report service the feedback is sent and thanked for', async () => {
  group.fixture.regAdd(settingsKey, 'Report', 'REG_SZ', signValue(`${group.services.base}/report`));
  // Machine translation is not set up from now on.
  setService(3, null);
  if (program.running) await program.stop();
  program = await group.launch();
  const involve = await openTile('#tile-involve', 'default/dict.involve.html');
  assert.equal(await involve.$eval('#involve-status', (s) => s.innerText), '');
  await involve.type('#involve-comment', 'Works well');
  await involve.click('#involve-send');
  await waitForText(involve, '#involve-status', await message(involve, 'text_commentSuccess'));
  assert.equal(requestsTo('/report').length, 1);
  await shot(involve, 'feedback-sent');
  await home(involve);
});

group.test('the layout: links set apart, the add form, paradigm tables and a header that stays', async () => {
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  await welcome.type('#search-input', 'māja');
  await welcome.keyboard.press('Enter');
  const full = await program.page('default/dict.full.html');
  await waitForReady(full);
  await waitForText(full, '#dictionary-results', 'home');
  // With a report service both links are offered, set apart.
  assert.equal((await shownText(full, '#link-wrapper')).replace(/\s+/g, ' ').trim(),
    'Add translation | Report translation');
  // No heading stands over nothing.
  const emptyHeadings = await full.$$eval('h3', (all) => all.filter((h) => h.offsetParent !== null)
    .filter((h) => !h.parentElement.innerText.replace(h.innerText, '').trim()).map((h) => h.innerText));
  assert.deepEqual(emptyHeadings, []);
  await shot(full, 'full-links');

  // The paradigm tables: their columns apart, and the header in place over a scrolled page.
  await full.click('#btn-inflection');
  await waitFor(() => full.$('#results table.ox_analyse_tbl'), 'the paradigm tables');
  const gap = await full.$eval('#results table.ox_analyse_tbl td',
    (td) => parseFloat(getComputedStyle(td).paddingLeft) + parseFloat(getComputedStyle(td).paddingRight));
  assert.ok(gap >= 12, `cells ${gap}px apart`);
  await shot(full, 'full-paradigms');
  // A result longer than the window, scrolled to its end: the header stays at the top.
  await full.evaluate(() => $('#results').append('<p class="e2e-long">line</p>'.repeat(120)));
  await full.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
  const header = await full.evaluate(() => ({ scrolled: window.scrollY,
    top: document.getElementById('header').getBoundingClientRect().top }));
  assert.ok(header.scrolled > 500, `scrolled by ${header.scrolled}px`);
  assert.equal(header.top, 0, 'the header scrolled away');
  await shot(full, 'full-long-scrolled');
  await full.evaluate(() => { $('.e2e-long').remove(); window.scrollTo(0, 0); });

  // The add form: only the translation is required, and the send box sits beside its label.
  await full.click('#btn-inflection');
  await waitForText(full, '#dictionary-results', 'home');
  await full.click('#dictionary-results .dic-add-link');
  await waitFor(() => full.$('#new-translation'), 'the add form');
  const form = await full.evaluate(() => {
    const box = document.getElementById('ud-send').getBoundingClientRect();
    const label = document.querySelector('label[for="ud-send"]').getBoundingClientRect();
    return { comment: document.querySelector('label[for="new-comment"]').innerText,
      apart: Math.abs((box.top + box.bottom) / 2 - (label.top + label.bottom) / 2) };
  });
  assert.equal(form.comment.trim().endsWith('*'), false, form.comment);
  assert.ok(form.apart < 6, `the check box and its label ${form.apart}px apart in height`);
  await shot(full, 'full-add-form');
  await home(full);
});

group.test('machine translation of a text without the service says it is not set up', async () => {
  const before = requestsTo('.aspx').length;
  const mt = await openTile('#tile-text', 'default/dict.mt.html');
  await waitForText(mt, '#mt-status', await message(mt, 'text_serviceNotSetUp'));
  assert.equal(await mt.$eval('#mt-translate', (b) => b.disabled), true);
  await mt.type('#mt-source', 'good day');
  await mt.click('#mt-translate');
  assert.equal(await mt.$eval('#mt-result', (r) => r.innerText), '');
  // Nothing was asked of the service.
  assert.equal(requestsTo('.aspx').length, before);
  await shot(mt, 'mt-no-service');
  // The documents page says it once.
  await home(mt);
  const documents = await openTile('#tile-doc', 'default/dict.mt.html');
  const notSetUp = await message(documents, 'text_serviceNotSetUp');
  await waitForText(documents, '#mt-page', notSetUp);
  const said = (await shownText(documents, '#mt-page')).split(notSetUp).length - 1;
  assert.equal(said, 1, await shownText(documents, '#mt-page'));
  await shot(documents, 'mt-documents-no-service');
  await program.stopCleanly();
});
