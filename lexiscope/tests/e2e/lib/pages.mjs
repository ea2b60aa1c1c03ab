// What a person does on the dictionary pages and what they read there: real keys and clicks in,
// visible texts out.
import fs from 'node:fs';
import path from 'node:path';

import { patience, waitFor, waitForReady } from './launcher.mjs';
import { sourceDir } from './paths.mjs';

function fragmentText(file, name) {
  const fragment = fs.readFileSync(path.join(sourceDir, file), 'utf8');
  const found = fragment.match(new RegExp(`<xsl:variable name="${name}">([^<]*)</xsl:variable>`));
  if (!found) throw new Error(`${file} has no text ${name}`);
  return found[1].replace(/&#160;/g, '\u00a0');
}

// A text of the pages by its name in the program's language fragment, as the pages show it:
// the built-in copy's, or that of the language pack of interface language language (untrimmed
// with exact, for texts put together around a word).
export function pageText(name, language = null, { exact = false } = {}) {
  const builtIn = 'lexiscope/pages/xsl/language.xsl';
  const file = language === null || String(language) === fragmentText(builtIn, 'UILanguage') ? builtIn
    : `lexiscope/resources/lang/${language}/language.xsl`;
  const text = fragmentText(file, name);
  return exact ? text : text.trim();
}

// Replaces the search input's text with text, key by key, and presses Enter unless told not to.
export async function search(page, text, { enter = true } = {}) {
  await page.click('#search-input');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.type('#search-input', text);
  if (enter) await page.keyboard.press('Enter');
}

// From the welcome page to the full page: word typed there and looked up with Enter.
export async function fullPageFromWelcome(program, word) {
  const welcome = await program.page('default/', patience, { exact: true });
  await waitForReady(welcome);
  await welcome.type('#search-input', word);
  await welcome.keyboard.press('Enter');
  const full = await program.page('default/dict.full.html');
  await waitForReady(full);
  return full;
}

// The page as a person finds it: its address, whether it holds window.marker (set on the
// document before: the same document) and whether it has started; null while no document
// answers.
export const pageState = (page) => page.evaluate(() => ({
  url: location.href,
  marked: window.marker === 1,
  ready: document.readyState === 'complete' && typeof View === 'object' && View !== null
    && View.status === Status.Ready,
})).catch(() => null);

export function inputText(page) {
  return page.$eval('#search-input', (input) => input.value);
}

// The text shown in an element, '' when it is not there.
export function shownText(page, selector) {
  return page.evaluate((s) => {
    const element = document.querySelector(s);
    return element ? element.innerText : '';
  }, selector).catch(() => '');
}

// Waits until the element shows a text that contains part; returns the text.
export function waitForText(page, selector, part, timeout = patience) {
  let last = '';
  return waitFor(async () => {
    last = await shownText(page, selector);
    return last.includes(part) && last;
  }, () => `${selector} on ${page.url()} to show "${part}"; it shows "${last}"`, timeout);
}

export async function waitForInput(page, text) {
  let last = '';
  await waitFor(async () => {
    last = await inputText(page).catch(() => '');
    return last === text;
  }, () => `search-input on ${page.url()} to hold "${text}"; it holds "${last}"`);
}

// Clicks a control in a part of the page that may be drawn again between finding the control
// and clicking it (the results of a look-up replace their buttons with twins): a control taken
// out of the page meanwhile is found again and clicked, as a person clicks the one now shown.
export async function clickRedrawn(page, selector, timeout = patience) {
  await waitFor(async () => {
    try {
      await page.click(selector);
      return true;
    } catch (error) {
      if (!/detached/i.test(error.message)) throw error;
      return false;
    }
  }, () => `${selector} on ${page.url()} to stay in the page for a click`, timeout);
}

// Clicks a control that closes its own window (the view buttons): the page may go before the
// click's answer comes back, which is what the click is for.
export async function clickClosing(page, selector) {
  try {
    await page.click(selector);
  } catch (error) {
    if (!/Target closed|Session closed|detached|destroyed/i.test(error.message)) throw error;
  }
}
