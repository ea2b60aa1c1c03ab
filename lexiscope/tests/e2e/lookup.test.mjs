// Lookup and inflections: a word typed on the welcome page, the autocomplete proposal, an
// inflected form, a misspelled word, the word forms of an entry, and their tables' labels in the
// interface language.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { longEntryWord, settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { patience, waitFor, waitForReady } from './lib/launcher.mjs';
import {
  clickRedrawn, fullPageFromWelcome, inputText, pageText, search, shownText, waitForInput,
  waitForText,
} from './lib/pages.mjs';
import { outputDir } from './lib/paths.mjs';
import * as requires from './lib/requires.mjs';

const group = scenarioGroup('lookup', {
  fixture: { longEntry: true }, skip: requires.firstMissing(requires.pageSet),
});
let program;
let full;

// The pages as they look, kept for a look by eye.
async function keepScreenshot(page, name) {
  const dir = path.join(outputDir, 'lookup');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}

// The caption, column heads and row heads of the first paradigm table shown, or null.
function firstTableLabels(page) {
  return page.evaluate(() => {
    const table = document.querySelector('#results table.ox_analyse_tbl');
    if (!table) return null;
    const rows = [...table.rows];
    return {
      caption: table.caption ? table.caption.innerText.trim() : '',
      columns: [...rows[0].cells].slice(1).map((cell) => cell.innerText.trim()),
      rows: rows.slice(1).map((row) => row.cells[0].innerText.trim()),
    };
  });
}

// māja's entry, then its word forms by the inflection button: one click shows them, and the
// look-up's results do not come again over them.
async function showMājaTables(page) {
  const mark = program.logMark();
  // An earlier result may hold the same words (an English "home" looked up before): only
  // the results this look-up brings count, and they replace the element marked here.
  await page.evaluate(() =>
    document.querySelector('#dictionary-results')?.setAttribute('data-earlier', ''));
  await search(page, 'māja');
  await waitFor(() => page.evaluate(() => {
    const shown = document.querySelector('#dictionary-results:not([data-earlier])');
    return Boolean(shown && shown.innerText.includes('home') && document.querySelector('#btn-inflection'));
  }), 'māja\'s entry with its inflection button');
  await clickRedrawn(page, '#btn-inflection');
  const labels = await waitFor(() => firstTableLabels(page), 'a paradigm table');
  // The forms are the last results posted (WM_SHOWRESULTS), and came once.
  const results = program.routedMessagesSince(mark).filter((m) => m.number === 0x8007);
  const forms = results.filter((m) => m.excerpt.includes('id="grammar"'));
  assert.equal(forms.length, 1, `results posted: ${results.map((m) => m.excerpt.slice(0, 60)).join(' | ')}`);
  assert.equal(results.at(-1), forms[0], `results posted: ${results.map((m) => m.excerpt.slice(0, 60)).join(' | ')}`);
  return labels;
}

group.test('a word typed on the welcome page with Enter opens the full page with its entry', async () => {
  program = await group.launch();
  const welcome = await program.page('default/');
  await waitForReady(welcome);
  await welcome.type('#search-input', 'māja');
  await welcome.keyboard.press('Enter');
  full = await program.page('default/dict.full.html');
  await waitForReady(full);
  assert.equal(await inputText(full), 'māja');
  await waitForText(full, '#dictionary-results', 'house');
});

group.test('a prefix shows the autocomplete proposal, and Right arrow takes it', async () => {
  await search(full, 'akm', { enter: false });
  await waitForText(full, '#autocomplete', 'akmens');
  await full.keyboard.press('ArrowRight');
  await waitForInput(full, 'akmens');
});

group.test('an inflected form shows the base-form message and the entry of its lemma', async () => {
  await search(full, 'mājai');
  // The entry of māja is still shown from the first look-up: the message, with its link to the
  // lemma, is what tells this look-up's results.
  await waitForText(full, '#dictionary-results .dic-message', 'māja');
  assert.match(await shownText(full, '#dictionary-results'), /house/);
  assert.equal(await inputText(full), 'mājai');
});

group.test('a misspelled word shows suggestion links, and a click looks one up', async () => {
  // The speller's suggestions, or the one it took for the lookup, are word links.
  const links = '#dictionary-results .dic-suggestions a, #dictionary-results .dic-message a';
  await search(full, 'akmenss');
  let shown = [];
  await waitFor(async () => {
    shown = await full.$$eval(links, (all) => all.map((a) => a.innerText.trim()));
    return shown.includes('akmens');
  }, () => `a suggestion link "akmens"; the links are ${JSON.stringify(shown)}`);
  const anchors = await full.$$(links);
  await anchors[shown.indexOf('akmens')].click();
  await waitForInput(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
});

group.test('a word with no entry says so, and the next word typed shows its entry', async () => {
  const notFound = pageText('msg_SpellerNoSuggests', await interfaceLanguage(full));
  await search(full, 'ģērķļnis');
  await waitForText(full, '#dictionary-results .dic-message', notFound);
  await search(full, 'māja');
  // "home" is the entry's own: the online stub answers "house" to any word.
  await waitForText(full, '#dictionary-results', 'home');
  assert.equal(await inputText(full), 'māja');
  assert.ok(!(await shownText(full, '#dictionary-results')).includes(notFound));
});

group.test('the inflection button shows the paradigm with the word in bold, and back returns', async () => {
  await search(full, 'māja');
  // The online dictionary's stub answers "house" to any word, so the previous word's results
  // show it too: "home" of the entry itself tells that māja's results have come.
  await waitForText(full, '#dictionary-results', 'home');
  await full.click('#btn-inflection');
  const bold = await waitFor(() => full.evaluate(() => {
    const marked = [...document.querySelectorAll('#results table b, #results table strong')];
    return marked.map((b) => b.innerText).join(',');
  }), 'a paradigm table with a form in bold');
  assert.match(bold, /māja/);
  // In the grammar view the same link leads back to the translation.
  await full.click('#btn-inflection');
  await waitForText(full, '#dictionary-results', 'home');
});

// Waits for the result of word: the one whose "Add translation" link offers that word.
function waitForResultOf(page, word) {
  return waitFor(() => page.evaluate((w) => {
    const link = document.querySelector('#dictionary-results .dic-add-link');
    return !!link && link.getAttribute('onclick').includes(`'${encodeString(w)}'`);
  }, word), `the result of "${word}"`);
}

async function chooseDirection(page, from, to) {
  await page.select('#direction-from', from);
  await page.select('#direction-to', to);
}

// "See inflections" where the morphology knows the word: not for a word of the user dictionary
// that it does not know, nor for English, which the sample morphology does not inflect. Without
// main entries the links follow the reverse dictionary's entries, not stand alone above them.
group.test('"See inflections" is offered only for words with forms; the links follow the first entries', async () => {
  const cases = [
    { direction: '1062-1033', word: 'māja', shows: 'home', inflections: true },
    { direction: '1062-1033', word: 'mājas', shows: 'home', inflections: true },
    { direction: '1062-1033', word: 'zibšņotājs', shows: 'flasher', inflections: false },
    { direction: '1033-1062', word: 'house', shows: 'māja', inflections: false },
  ];
  for (const c of cases) {
    await chooseDirection(full, ...c.direction.split('-'));
    await search(full, c.word);
    await waitForResultOf(full, c.word);
    await waitForText(full, '#dictionary-results', c.shows);
    assert.equal(!!(await full.$('#btn-inflection')), c.inflections, c.word);
    // The first block under the header holds entries, not only the links.
    const first = await full.evaluate(() => {
      const header = document.getElementById('dict-header');
      let block = header.nextElementSibling;
      while (block && /^(btn-inflection-wrapper|link-wrapper)$/.test(block.id)) block = block.nextElementSibling;
      const links = document.getElementById('link-wrapper');
      return { entriesFirst: !!block && !!block.querySelector('.dic-entry')
        && !!(block.compareDocumentPosition(links) & Node.DOCUMENT_POSITION_FOLLOWING) };
    });
    assert.equal(first.entriesFirst, true, `${c.word}: the links come before any entry`);
  }
  await keepScreenshot(full, 'english-latvian-result');
  await chooseDirection(full, '1062', '1033');
});

// The labels of māja's first table by interface language.
const mājaTableLabels = {
  1033: {
    caption: 'noun',
    columns: ['Singular', 'Plural'],
    rows: ['Nominative', 'Genitive', 'Dative', 'Accusative', 'Instrumental', 'Locative', 'Vocative'],
  },
  1062: {
    caption: 'lietvārds',
    columns: ['Vienskaitlis', 'Daudzskaitlis'],
    rows: ['Nominatīvs', 'Ģenitīvs', 'Datīvs', 'Akuzatīvs', 'Instrumentālis', 'Lokatīvs', 'Vokatīvs'],
  },
  1063: {
    caption: 'daiktavardis',
    columns: ['Vienaskaita', 'Daugiskaita'],
    rows: ['Vardininkas', 'Kilmininkas', 'Naudininkas', 'Galininkas', 'Įnagininkas', 'Vietininkas',
      'Šauksmininkas'],
  },
};

function interfaceLanguage(page) {
  return page.evaluate(() => JSON.parse(Model.getDictionarySettings()).UILang);
}

// Chooses the interface language named name on the settings page, as a person does, and starts
// the program again, which takes it; then the full page of a look-up.
async function restartInInterfaceLanguage(name) {
  await full.click('#btn-settings');
  const settings = await program.page('default/dict.settings.html');
  await waitForReady(settings);
  // The page opens on the general settings; one click on the link shows the choices.
  await waitFor(() => settings.evaluate(() => View.settingsType === 'general'
    && !!document.querySelector('#btn-category-general.active')
    && !!document.getElementById('change-ui-lang')), 'the general settings');
  await settings.click('#change-ui-lang');
  await waitFor(() => settings.$('.ui-lang-choice'), 'the interface languages after one click');
  const choices = await settings.$$eval('.ui-lang-choice',
    (links) => links.map((a) => ({ name: a.textContent, language: a.dataset.lang })));
  const choice = choices.find((c) => c.name === name);
  assert.ok(choice, `the interface language ${name} among ${JSON.stringify(choices)}`);
  await settings.click(`.ui-lang-choice[data-lang="${choice.language}"]`);
  const stored = `0x${Number(choice.language).toString(16)}`;
  await waitFor(() => (program.fixture.regValue(settingsKey, 'UILanguage') || '').toLowerCase() === stored,
    `UILanguage ${stored} in the registry`);
  await program.stopCleanly();
  program = await group.launch({ name: `interface-${choice.language}` });
  full = await fullPageFromWelcome(program, 'akmens');
  assert.equal(await interfaceLanguage(full), choice.language);
}

group.test('the paradigm table of a Latvian word is labelled in the interface language', async () => {
  const first = await interfaceLanguage(full);
  assert.ok(mājaTableLabels[first], `an interface language without expected labels: ${first}`);
  assert.deepEqual(await showMājaTables(full), mājaTableLabels[first]);

  for (const [name, file] of [['English', 'english'], ['Lietuvių', 'lithuanian']]) {
    await restartInInterfaceLanguage(name);
    const language = await interfaceLanguage(full);
    assert.ok(mājaTableLabels[language], `an interface language without expected labels: ${language}`);
    assert.deepEqual(await showMājaTables(full), mājaTableLabels[language]);
    await keepScreenshot(full, `paradigm-${file}-interface`);
    assert.deepEqual(await firstTableLabels(full), mājaTableLabels[language], 'the word forms stay');
  }
});

group.test('under the Latvian interface the result messages are Latvian', async () => {
  await restartInInterfaceLanguage('Latviešu');
  const language = await interfaceLanguage(full);
  const text = (name) => pageText(name, language, { exact: true });
  assert.notEqual(text('msg_SpellerNoSuggests'), pageText('msg_SpellerNoSuggests', null, { exact: true }));
  await search(full, 'ģērķļnis');
  await waitForText(full, '#dictionary-results .dic-message', text('msg_SpellerNoSuggests'));
  await search(full, 'mājai');
  await waitForText(full, '#dictionary-results .dic-message',
    `${text('msg_otherWordFormTranslated')}māja${text('msg_otherWordFormTranslated2')}`);
  assert.match(await shownText(full, '#dictionary-results'), /house/);
  await keepScreenshot(full, 'latvian-interface-full-page');
});

group.test('an entry too long to show whole comes shortened, saying so in the interface language', async (t) => {
  const language = await interfaceLanguage(full);
  const note = pageText('msg_entryShortened', language);
  assert.ok(note);
  await search(full, longEntryWord, { enter: false });
  const started = process.hrtime.bigint();
  await full.keyboard.press('Enter');
  await waitForText(full, '#dictionary-results .entry-shortened', note);
  // For the closing note: from Enter to the note shown.
  t.diagnostic(`shown after ${Number(process.hrtime.bigint() - started) / 1e6} ms`);
  assert.match(await shownText(full, '#dictionary-results'), /long 0/);
  await full.evaluate(() => document.querySelector('#dictionary-results .entry-shortened').scrollIntoView());
  await keepScreenshot(full, 'long-entry-shortened');
});

group.test('a lookup and a profile switch post the results, the switch and a title list', async (t) => {
  const mark = program.logMark();
  await search(full, 'akmens');
  await waitForText(full, '#dictionary-results', 'stone');
  await full.click('#btn-reverse');
  await program.waitForLog(/^message 0x8011 /, { since: mark });
  const numbers = (messages) => [...new Set(messages.map((m) => m.number))];
  const hex = (n) => `0x${n.toString(16).toUpperCase()}`;
  const routed = numbers(program.routedMessagesSince(mark));
  // For the closing note: every message the main frame routed meanwhile.
  t.diagnostic(`routed: ${routed.map(hex).join(' ')}`);
  assert.ok(routed.includes(0x8007), 'no results (WM_SHOWRESULTS) were posted');
  assert.ok(routed.includes(0x8011), 'no profile switch (WM_PROFILESWITCHED) was posted');
  const sinceStart = numbers(program.routedMessagesSince());
  assert.ok(sinceStart.includes(0x800D), `no title list (WM_TITLELISTREADY) was posted: ${sinceStart.map(hex)}`);
});

group.test('SIGTERM ends the program with status 0', async () => {
  assert.deepEqual(program.consoleErrors, []);
  await program.stopCleanly();
});
