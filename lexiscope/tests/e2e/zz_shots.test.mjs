import { spawnSync } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import { settingsKey } from './lib/fixture.mjs';
import { scenarioGroup } from './lib/group.mjs';
import { waitFor, waitForReady } from './lib/launcher.mjs';
import { clickOn, pressKeys, startWindowManager } from './lib/x11.mjs';

const group = scenarioGroup('zzshots', { display: 'x11' });
const out = '/tmp/ev69shots';
const xshot = (name) => spawnSync('python3', [`${out}/xshot.py`, `${out}/${name}.png`], { stdio: 'inherit' });
function waitWindow(name) {
  const r = spawnSync('timeout', ['20', 'xdotool', 'search', '--sync', '--onlyvisible', '--name', name], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`no window ${name}`);
}

group.test('shots', async () => {
  const wm = await startWindowManager(group.fixture.dir);
  const titles = { 1062: ['Eksportēt lietotāja vārdnīcu', 'vārdu un frāžu'], 1063: ['Eksportuoti naudotojo žodyną', 'žodžių ir frazių'] };
  for (const lang of [1062, 1063]) {
    group.fixture.regAdd(settingsKey, 'UILanguage', 'REG_DWORD', lang);
    group.fixture.regAdd(settingsKey, 'ActiveView', 'REG_SZ', 'default');
    const program = await group.launch({ name: `lang-${lang}` });
    const welcome = await program.page('default/', 60000, { exact: true });
    await waitForReady(welcome);
    await clickOn(welcome, '#tile-ocr');
    const ocr = await program.page('default/dict.ocr.html');
    await waitForReady(ocr);
    await sleep(500);
    await ocr.screenshot({ path: `${out}/ocr-${lang}.png` });
    await clickOn(ocr, '#btn-settings');
    const settings = await program.page('default/dict.settings.html');
    await waitForReady(settings);
    await clickOn(settings, '#btn-category-dict');
    await waitFor(() => settings.$('.section.user .user-dictionary-actions a'), 'user dictionary links');
    const tag = () => settings.evaluate(() => {
      const p = [...document.querySelectorAll('.section.user .dictionary')].find((e) => e.innerText.includes('e2e-mana'));
      p.querySelectorAll('.user-dictionary-actions a').forEach((a, i) => { a.id = `zz-act-${i}`; });
    });
    await tag();
    let mark = program.logMark();
    await clickOn(settings, '#zz-act-2');
    waitWindow(titles[lang][0]);
    await sleep(1500);
    xshot(`export-dialog-${lang}`);
    pressKeys('Escape');
    await program.waitForLog(/^file dialog/, { since: mark });
    mark = program.logMark();
    await sleep(1500);
    await tag();
    await clickOn(settings, '#zz-act-1');
    waitWindow(titles[lang][1]);
    await sleep(1500);
    xshot(`delete-question-${lang}`);
    pressKeys('Escape');
    await program.waitForLog(/^message box/, { since: mark });
    await program.stopCleanly();
  }
  wm.stop();
});
