// A new user's world as `make run` leaves it, with the switcher's configuration as shipped (its
// service addresses lie in the reserved domain, so no online service is set up): the start at
// login that the settings page shows is what the desktop does, text recognition says it is not
// set up, "Detect language" places single words by the installed dictionaries, and the
// Latvian and Lithuanian interfaces leave no English in the browser's own texts.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { fullPageFromWelcome, shownText, waitForText } from './lib/pages.mjs';
import { outputDir, sourceDir } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('freshstart', {
  fixture: { setupUser: true, shippedGlotter: true },
  skip: requires.firstMissing(requires.pageSet),
});
let program;

async function keepScreenshot(page, name) {
  const dir = path.join(outputDir, 'freshstart');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

function autostartEntry() {
  return path.join(group.fixture.config, 'autostart', 'lexiscope.desktop');
}

// The input emptied, then the detect entry, which heads the source list, chosen with the
// keyboard in the open list; the word typed after it and Enter.
async function searchDetected(page, word) {
  await page.click('#search-input');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.click('#direction-from');
  await page.keyboard.press('Home');
  await page.keyboard.press('Enter');
  await waitFor(() => page.$eval('#direction-from', (list) => list.value === '99999'), 'the detect entry');
  await page.type('#search-input', word);
  await page.keyboard.press('Enter');
}

function listsDirection(page) {
  return page.evaluate(() => `${$('#direction-from').val()}-${$('#direction-to').val()}`);
}

// The sample dictionary's title in one interface language, from its source.
function sampleTitle(language) {
  const source = fs.readFileSync(path.join(sourceDir, 'data/dictionaries/lv-en.txt'), 'utf8');
  const found = new RegExp(`<title lang="${language}">([^<]*)</title>`).exec(source);
  if (!found) throw new Error(`the sample dictionary has no title for ${language}`);
  return found[1];
}

group.test('the first start writes the autostart entry that the settings page shows as on', async () => {
  assert.equal(fs.existsSync(autostartEntry()), false, 'no entry before the first start');
  program = await group.launch();
  await waitFor(() => fs.existsSync(autostartEntry()), 'the autostart entry of the first start');
  assert.match(fs.readFileSync(autostartEntry(), 'utf8'), /\nExec="[^"\n]*\/lexiscope" startup\n/);
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  await welcome.click('#btn-settings');
  const settings = await program.page('default/dict.settings.html');
  await waitForReady(settings);
  await settings.waitForSelector('#launchonstart');
  assert.equal(await settings.$eval('#launchonstart', (box) => box.checked), true);
  await program.stopCleanly();
});

group.test('a start with the setting off removes an entry left behind', async () => {
  group.fixture.regAdd(settingsKey, 'LaunchOnStartUp', 'REG_DWORD', 0);
  assert.equal(fs.existsSync(autostartEntry()), true);
  program = await group.launch({ name: 'off' });
  await waitFor(() => !fs.existsSync(autostartEntry()), 'the autostart entry to be removed');
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  await welcome.click('#btn-settings');
  const settings = await program.page('default/dict.settings.html');
  await settings.waitForSelector('#launchonstart');
  assert.equal(await settings.$eval('#launchonstart', (box) => box.checked), false);
  // Back on, so that the next scenarios start as a new user does.
  await settings.click('#launchonstart');
  await waitFor(() => fs.existsSync(autostartEntry()), 'the autostart entry to be written again');
});

group.test('Recognise text without a service says it is not set up, also after a picture is chosen', async () => {
  const settings = await program.page('default/dict.settings.html');
  await settings.click('#btn-home');
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  await welcome.click('#tile-ocr');
  const ocr = await program.page('default/dict.ocr.html');
  await waitForReady(ocr);
  const notSetUp = await ocr.evaluate(() => MessageBag.text_serviceNotSetUp);
  await waitForText(ocr, '#ocr-status', notSetUp);
  assert.equal(await ocr.$eval('#ocr-recognize', (button) => button.disabled), true);
  // A picture chosen as a person does, through the file input.
  const picture = path.join(group.fixture.dir, 'skenēts.png');
  fs.copyFileSync(path.join(sourceDir, 'lexiscope/pages/tests/data/services/template-cv.png'), picture);
  const input = await ocr.$('#ocr-file');
  await input.uploadFile(picture);
  await waitFor(() => ocr.$eval('#ocr-preview', (img) => img.complete && img.naturalWidth > 0),
    'the picture\'s preview');
  await ocr.click('#ocr-recognize');
  await keepScreenshot(ocr, 'ocr-not-set-up');
  assert.equal(await shownText(ocr, '#ocr-status'), notSetUp);
  const waiting = await ocr.evaluate(() => [MessageBag.text_ocrInProgress, MessageBag.text_startOcrProgress]);
  assert.ok(!waiting.includes(await shownText(ocr, '#ocr-status')));
  assert.deepEqual(await ocr.evaluate(() => View.ocrState), {});
});

group.test('the synonym and encyclopedia pages without a service say it is not set up and send nothing', async () => {
  let from = await program.page('default/dict.ocr.html');
  for (const [tile, address, results] of [
    ['#tile-synonyms', 'default/dict.synonyms.html', '#synonym-results'],
    ['#tile-reference', 'default/dict.reference.html', '#reference-article'],
  ]) {
    await from.click('#btn-home');
    const welcome = await program.page('default/', undefined, { exact: true });
    await waitForReady(welcome);
    await welcome.click(tile);
    const page = await program.page(address);
    await waitForReady(page);
    const sent = [];
    page.on('request', (request) => sent.push(request.url()));
    const notSetUp = await page.evaluate(() => MessageBag.text_serviceNotSetUp);
    await waitForText(page, results, notSetUp);
    assert.equal(await page.$eval('#btn-search', (button) => button.disabled), true);
    await page.click('#search-input');
    await page.type('#search-input', 'māja');
    await page.keyboard.press('Enter');
    // Keys arrive in order: once the next one shows, Enter has been handled.
    await page.type('#search-input', 'x');
    await waitFor(() => page.$eval('#search-input', (input) => input.value === 'mājax'), 'the key after Enter');
    assert.equal(await shownText(page, results), notSetUp);
    assert.deepEqual(sent, []);
    await keepScreenshot(page, `${address.split('.')[1]}-not-set-up`);
    // Emptied, so that the next page does not take the text over.
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    from = page;
  }
  await from.click('#btn-home');
});

group.test('"Detect language" places single words by the installed dictionaries', async () => {
  const full = await fullPageFromWelcome(program, 'māja');
  await waitForText(full, '#dictionary-results', 'house');
  const cases = [
    { word: 'apple', language: '1033', direction: '1033-1062', shows: 'ābols' },
    { word: 'māja', language: '1062', direction: '1062-1033', shows: 'house' },
    { word: 'house', language: '1033', direction: '1033-1062', shows: 'māja' },
  ];
  const history = () => full.evaluate(() => JSON.parse(Model.getTranslationHistory()));
  for (const c of cases) {
    await searchDetected(full, c.word);
    const note = await full.evaluate((id) => `${MessageBag.text_detectedLanguage} ${MessageBag[`lang_${id}`]}`,
      c.language);
    await waitForText(full, '#detected-language', note);
    await waitForText(full, '#dictionary-results', c.shows);
    // The lists stay on "Detect language"; the lookup was made, and filed, in the direction found.
    assert.equal(await listsDirection(full), '99999-null', c.word);
    assert.equal((await history()).filter((e) => e.word === c.word).pop().profileString, c.direction);
  }
  await keepScreenshot(full, 'detected-single-word');
  // A Lithuanian text, with no dictionary from Lithuanian installed: it is neither answered nor
  // filed under a Latvian direction.
  const filedBefore = (await history()).length;
  await searchDetected(full, 'Tai labai gražus namas prie upės, kuriame gyvena mano šeima');
  const lithuanian = await full.evaluate(() => `${MessageBag.text_detectedLanguage} ${MessageBag.lang_1063}`);
  await waitForText(full, '#detected-language', lithuanian);
  const none = await full.evaluate(() => MessageBag.text_noDictionaryFor.replace('%s', MessageBag.lang_1063));
  await waitForText(full, '#results', none);
  assert.equal(await full.$('#dictionary-results .dic-add-link'), null);
  assert.equal((await history()).length, filedBefore);
  await keepScreenshot(full, 'detected-without-dictionary');
  // A word no dictionary holds stays undetected, and says so.
  await searchDetected(full, 'qzxvk');
  const unknown = await full.evaluate(() => MessageBag.text_unableToDetectLang);
  await waitForText(full, '#detected-language', unknown);
  assert.equal(await full.$eval('#direction-from', (list) => list.value), '99999');
  assert.deepEqual(program.consoleSince(), []);
});

// The word-forms page of māja: the header's part of speech is the word the table's caption
// shows, in the interface language, and the description names a number as the columns do.
async function checkWordForms(welcome, name) {
  await welcome.click('#tile-grammar');
  const forms = await program.page('default/dict.grammar.html');
  await waitForReady(forms);
  await forms.click('#search-input');
  await forms.type('#search-input', 'māja');
  await forms.keyboard.press('Enter');
  await waitFor(() => forms.evaluate(() => !!document.querySelector('.grammar-analysis')), 'the word forms');
  const shown = await forms.evaluate(() => {
    const table = document.querySelector('#declination_tables_1062 table');
    return {
      header: document.querySelector('.grammar-analysis').innerText,
      caption: table.querySelector('caption').innerText,
      columns: [...table.querySelectorAll('tr:first-child th')].slice(1).map((th) => th.innerText.toLowerCase()),
    };
  });
  assert.ok(shown.header.includes(` - ${shown.caption}`), `${shown.header} | ${shown.caption}`);
  assert.ok(shown.columns.some((c) => shown.header.includes(c)), `${shown.header} | ${shown.columns}`);
  await keepScreenshot(forms, `word-forms-${name}`);
  await forms.click('#btn-home');
}

group.test('the word-forms header speaks the interface language', async () => {
  await (await program.page('default/dict.full.html')).click('#btn-home');
  const welcome = await program.page('default/', undefined, { exact: true });
  await waitForReady(welcome);
  assert.equal(await welcome.evaluate(() => String(Settings.UILang)), '1033');
  await checkWordForms(welcome, '1033');
});

group.test('under Latvian and Lithuanian the browser\'s own texts and the sample dictionary speak them', async () => {
  for (const [language, tag] of [['1062', 'lv'], ['1063', 'lt']]) {
    await program.stopCleanly();
    group.fixture.regAdd(settingsKey, 'UILanguage', 'REG_DWORD', language);
    // The direction the scenarios before may have left: back to Latvian-English.
    group.fixture.regAdd(settingsKey, 'DefaultProfile', 'REG_SZ', '1062-1033');
    program = await group.launch({ name: `ui-${language}` });
    const full = await fullPageFromWelcome(program, 'māja');
    // The engine's locale, which names its own controls (the file chooser's button).
    assert.equal(await full.evaluate(() => Intl.DateTimeFormat().resolvedOptions().locale), tag);
    await waitFor(() => full.evaluate(() => !!document.querySelector('.dictDescription')), 'the dictionary\'s name');
    assert.equal(await shownText(full, '.dictDescription'), sampleTitle(language));
    await keepScreenshot(full, `result-${language}`);
    await full.click('#btn-home');
    let welcome = await program.page('default/', undefined, { exact: true });
    await waitForReady(welcome);
    await waitFor(() => welcome.evaluate(() => $('#name-days').text() !== ''), 'the name days');
    // The name-day title in the interface language, and no other before it: the page as served
    // names none.
    const title = await welcome.evaluate(() => {
      const request = new XMLHttpRequest();
      request.open('GET', location.href, false);
      request.send();
      return {
        shown: document.getElementById('holiday-title').getAttribute('src'),
        served: request.responseText.match(/title_holidays_\d+/g),
      };
    });
    assert.deepEqual(title, { shown: `Images/title_holidays_${language}.svg`, served: null });
    await keepScreenshot(welcome, `welcome-${language}`);
    await welcome.click('#tile-addin');
    const settings = await program.page('default/dict.settings.html');
    await waitFor(() => settings.evaluate(() => typeof View === 'object' && View.settingsType === 'addin')
      .catch(() => false), 'the add-ins');
    await keepScreenshot(settings, `addin-${language}`);
    await settings.click('#btn-home');
    welcome = await program.page('default/', undefined, { exact: true });
    await waitForReady(welcome);
    await welcome.click('#tile-ocr');
    const ocr = await program.page('default/dict.ocr.html');
    await waitForReady(ocr);
    await keepScreenshot(ocr, `ocr-${language}`);
    await ocr.click('#btn-home');
    welcome = await program.page('default/', undefined, { exact: true });
    await waitForReady(welcome);
    await checkWordForms(welcome, language);
  }
  await program.stopCleanly();
});
