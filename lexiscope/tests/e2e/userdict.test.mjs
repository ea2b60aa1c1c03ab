// User dictionaries and what the settings page changes: zoom, the add-ins, a message on the
// socket while the page shows, a translation added to the user dictionary from the result, a
// delete answered No, and a dictionary switched off for the next lookup.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { settingsKey, userDictionary } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { patience, waitFor, waitForReady } from './lib/launcher.mjs';
import { fullPageFromWelcome, pageText, search, shownText, waitForInput, waitForText } from './lib/pages.mjs';
import { outputDir, tool } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('userdict', { skip: requires.firstMissing(requires.pageSet) });
let program;
let settings;

async function shot(page, name) {
  const dir = path.join(outputDir, 'userdict');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

// The settings page, opened with the header's settings button of a default-view page.
async function openSettings(page) {
  await page.click('#btn-settings');
  settings = await program.page('default/dict.settings.html');
  await waitForReady(settings);
  return settings;
}

async function openCategory(name, ready) {
  await settings.click(`#btn-category-${name}`);
  await waitFor(() => settings.$(`#settings-panel ${ready}`), `the ${name} category to show ${ready}`);
}

// The root page of the default view, whichever page showed before.
async function welcomePage() {
  const page = await program.page('default/', patience, { exact: true });
  await waitForReady(page);
  return page;
}

async function fullPageWith(word) {
  const full = await fullPageFromWelcome(program, word);
  await waitForInput(full, word);
  return full;
}

group.test('moving the zoom to 1 stores ZoomScale "1" and zooms the page', async () => {
  program = await group.launch({ env: { ONDRIX_MESSAGEBOX_ANSWER: 'no' } });
  await openSettings(await welcomePage());
  await waitFor(() => settings.$('#settings-panel #zoom'), 'the general panel\'s zoom');
  const before = await settings.evaluate(() => window.devicePixelRatio);
  // The control runs from -2 to 2: a click at three quarters of its width is 1.
  const box = await (await settings.$('#zoom')).boundingBox();
  await settings.mouse.click(box.x + box.width * 0.75, box.y + box.height / 2);
  assert.equal(await settings.$eval('#zoom', (range) => range.value), '1');
  await waitFor(() => group.fixture.regValue(settingsKey, 'ZoomScale') === '1',
    () => `ZoomScale to be stored as "1"; it is ${group.fixture.regValue(settingsKey, 'ZoomScale')}`);
  await waitFor(() => settings.evaluate((was) => window.devicePixelRatio > was, before),
    `the page's zoom to grow from a pixel ratio of ${before}`);
});

group.test('the add-ins category shows its three boxes', async () => {
  await openCategory('addin', 'input[type=checkbox]');
  const boxes = await settings.$$eval('#settings-panel input[type=checkbox]', (all) => all.map((b) => b.id));
  assert.deepEqual(boxes.sort(), ['IE', 'Outlook', 'Word']);
});

group.test('a message on the socket while the settings page shows brings back the welcome page',
  { skip: requires.firstMissing(requires.pipe) }, async () => {
    const sent = spawnSync(tool('pipesend'), ['oxdic://null/'], { env: group.fixture.env(), encoding: 'utf8' });
    assert.equal(sent.status, 0, sent.stderr);
    await welcomePage();
  });

group.test('a translation added from the result is shown under the user dictionaries and saved',
  async () => {
  const word = 'kvēlspuldze';
  const translation = 'glow lamp/ā';
  const full = await fullPageWith('māja');
  await search(full, word);
  // Every full result has the link: wait for the one of this word, not the one still shown nor
  // that of a part of it looked up while it was typed (the word is quoted whole).
  await waitFor(() => full.evaluate((w) => {
    const link = document.querySelector('#dictionary-results .dic-add-link');
    return !!link && link.getAttribute('onclick').includes(`'${encodeString(w)}'`);
  }, word), 'the "Add translation" link of the word');
  await full.click('#dictionary-results .dic-add-link');
  await waitFor(() => full.$('#new-translation'), 'the add form');
  const chosen = await full.$eval('#ud-custom-dicts', (list) => list.options[list.selectedIndex].text);
  assert.match(chosen, /e2e-mana/);
  await full.type('#new-translation', translation);
  await full.type('#new-comment', 'e2e');
  await full.click('#btn-add');
  await waitForText(full, '#dictionary-results .dic-section-user', translation);
  await waitFor(() => fs.readFileSync(group.fixture.userDictionaryFile, 'utf8').includes(word),
    () => `the user dictionary to hold ${word}: ${fs.readFileSync(group.fixture.userDictionaryFile, 'utf8')}`);
  const lines = fs.readFileSync(group.fixture.userDictionaryFile, 'utf8').split(/\r?\n/).filter((l) => l);
  assert.equal(lines.length, userDictionary.entries.length + 2, lines.join('\n'));
  assert.ok(lines.some((l) => l.includes(word) && l.includes(translation)), lines.join('\n'));
});

group.test('deleting a user dictionary answered No keeps it', async () => {
  const full = await program.page('default/dict.full.html');
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
  await openSettings(full);
  await openCategory('dict', '.section.user');
  const actions = '#settings-panel .section.user .user-dictionary-actions';
  await waitForText(settings, '#settings-panel .section.user', 'e2e-mana');
  const mark = program.logMark();
  const [, remove] = await settings.$$(`${actions} a`);
  await remove.click();
  const asked = await program.waitForLog(/^message box\t/, { since: mark });
  assert.match(asked, /\tno$/);
  assert.match(await shownText(settings, '#settings-panel .section.user'), /e2e-mana/);
  assert.ok(fs.existsSync(group.fixture.userDictionaryFile));
});

// A user dictionary whose file was removed outside the program stays listed by its profile: the
// list marks it, and Edit and Export say it is missing instead of making an empty one.
group.test('a user dictionary whose file is gone is shown missing, and Edit or Export makes no empty one', async () => {
  const file = group.fixture.userDictionaryFile;
  const aside = `${file}.aside`;
  fs.renameSync(file, aside);
  try {
    await openCategory('general', '#zoom');
    await openCategory('dict', '.section.user .dictionary.missing');
    const note = `${pageText('Settings_missingUD')} ${file}`;
    await waitForText(settings, '.section.user .dictionary.missing .user-dictionary-missing', note);
    const actions = '#settings-panel .section.user .dictionary.missing .user-dictionary-actions a';
    for (const which of [0, 2]) {
      const mark = program.logMark();
      await settings.$eval('#settings-notice', (n) => n.remove()).catch(() => {});
      const links = await settings.$$(actions);
      await links[which].click();
      const told = await settings.evaluate((f) => MessageBag.text_userDictMissing.replace('%s', f), file);
      await waitForText(settings, '#settings-notice', told);
      // The list is rendered anew, the dictionary still marked.
      await program.waitForLog(/^settings html dict /, { since: mark });
      await waitFor(() => settings.$('.section.user .dictionary.missing'), 'the dictionary still shown missing');
      assert.equal(fs.existsSync(file), false, `link ${which} made the file anew`);
      assert.deepEqual(program.logLinesSince(mark).filter((l) => /^file dialog/.test(l)), []);
    }
    await shot(settings, 'user-dictionary-missing');
  } finally {
    fs.renameSync(aside, file);
  }
  await openCategory('general', '#zoom');
  await openCategory('dict', '.section.user .dictionary');
  await waitForText(settings, '#settings-panel .section.user', 'e2e-mana');
  assert.equal(await settings.$('.section.user .dictionary.missing'), null);
});

group.test('a dictionary switched off leaves the next lookup of its word without its entries', async () => {
  const box = '#settings-panel input.dictionary-state[name="ondrix-lv-en"]';
  await waitFor(() => settings.$(box), 'the sample dictionary\'s box');
  assert.equal(await settings.$eval(box, (b) => b.checked), true);
  await settings.click(box);
  assert.equal(await settings.$eval(box, (b) => b.checked), false);
  await settings.click('#btn-home');
  const full = await fullPageWith('akmens');
  await search(full, 'māja');
  // The result of "māja" is the one whose add link offers that word.
  await waitFor(() => full.$$eval('#dictionary-results .dic-add-link',
    (links, word) => links.some((a) => a.getAttribute('onclick').includes(word)), encodeURIComponent('māja')),
  'the result of "māja"');
  assert.doesNotMatch(await shownText(full, '#dictionary-results'), /house/);
});

// A user dictionary whose description cannot be read when the program starts (here saved as
// UTF-16) stays listed, marked with the reason, and is logged once; once the file is whole it
// is shown loaded again without a restart. A file the import cannot take (a .csv word list) is
// refused with a notice that says why.
group.test('an unreadable user dictionary at start is marked with its reason until its file is whole',
  async () => {
  await program.stopCleanly();
  const file = group.fixture.userDictionaryFile;
  const description = file.replace(/\.txt$/, '.xml');
  const whole = fs.readFileSync(description);
  const text = whole.toString('utf8').replace(/^\uFEFF/, '');
  fs.writeFileSync(description, Buffer.concat([Buffer.from([0xFF, 0xFE]), Buffer.from(text, 'utf16le')]));
  const csv = path.join(path.dirname(file), '..', 'words.csv');
  fs.writeFileSync(csv, '\uFEFFword;translation;comment\r\nakmens;stone;\r\n');
  try {
    program = await group.launch({ env: { ONDRIX_MESSAGEBOX_ANSWER: 'yes', ONDRIX_FILEDIALOG_ANSWER: csv } });
    await openSettings(await welcomePage());
    await openCategory('dict', '.section.user .dictionary.missing');
    const note = `${pageText('Settings_UDutf16Description')} ${file}`;
    await waitForText(settings, '.section.user .dictionary.missing .user-dictionary-missing', note);
    await shot(settings, 'user-dictionary-utf16');
    const logged = () => group.fixture.readEventLog().split('\n')
      .filter((l) => l.includes('User dictionary not loaded, its description file is saved as UTF-16'));
    assert.equal(logged().length, 1, group.fixture.readEventLog());

    await settings.evaluate(() => View.importExistingUserDict());
    const refused = await settings.evaluate((f) => MessageBag.text_userDictNotAdded.replace('%s', f) + ' ' +
      MessageBag.text_udNotAdded_kind, csv);
    await waitForText(settings, '#settings-notice', refused);
    await shot(settings, 'user-dictionary-csv-refused');

    fs.writeFileSync(description, whole);
    await openCategory('general', '#zoom');
    await openCategory('dict', '.section.user .dictionary');
    await waitForText(settings, '#settings-panel .section.user', 'e2e-mana');
    assert.equal(await settings.$('.section.user .dictionary.missing'), null);
    assert.equal(logged().length, 1, 'logged once');

    // The profile's default dictionary, offered before its file exists, goes when deleted.
    const titles = () => settings.$$eval('#settings-panel .section.user .dictionary > b',
      (all) => all.map((b) => b.textContent.trim()));
    assert.ok((await titles()).includes('LV-EN'), (await titles()).join());
    const remove = await settings.evaluateHandle(() => [...document.querySelectorAll(
      '#settings-panel .section.user .dictionary')].find((row) => row.querySelector('b').textContent.trim() === 'LV-EN')
      .querySelectorAll('.user-dictionary-actions a')[1]);
    await remove.click();
    await waitFor(async () => !(await titles()).includes('LV-EN'),
      async () => `the default dictionary's row to go: ${(await titles()).join()}`);
    assert.ok((await titles()).includes('e2e-mana'));
    await shot(settings, 'default-dictionary-deleted');
  } finally {
    fs.writeFileSync(description, whole);
  }
});

group.test('SIGTERM ends the program with status 0', async () => {
  await program.stopCleanly();
});
