// The fixture builder: one user's world for the real program, made only by our tools from the
// sample data. Run by hand, `node lib/fixture.mjs DIR` builds one into DIR and prints its
// environment.
import { spawn, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { waitFor } from './launcher.mjs';
import { binDir, sourceDir, tool, toolExists } from './paths.mjs';

export const settingsKey = 'HKCU\\Software\\Ondrix\\Lexiscope';
const keysKey = 'HKCU\\Software\\Ondrix\\Keys';
const profilesKey = 'HKCU\\Software\\Ondrix\\Dictionaries';
// The handler of the enciphered file sets, as data/setup/profiles.reg names it.
const sampleHandler = '{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}';
// A test salt for signed settings, in place of the sample one.
export const testSalt = 'e2e-salt-7Qp';
export const productName = 'Ondrixo Deskaras';
// Without tools/svcstub no service answers: a closed port on this machine, so that no request
// of the pages or the engine ever leaves it.
const closedService = 'http://127.0.0.1:9';
// The switcher's configuration that the build puts beside the program.
const shippedGlotterConf = path.join(binDir, 'glotter.conf');
// The service answers of the page-set tests, which tools/svcstub serves.
const serviceFixtures = path.join(sourceDir, 'lexiscope/pages/tests/data/services');

// The user dictionary that the profile 1062-1033 gets: two entries of our own.
export const userDictionary = {
  name: 'e2e-mana.txt',
  entries: [
    ['zibšņotājs', 'flasher', 'e2e'],
    ['rūķītis', 'little gnome', ''],
  ],
};

// The stored form of a signed setting: the data, "|", and the first 30 hex digits of the MD5 of
// data + salt as UTF-16LE, as the engine checks it.
export function signValue(data, salt = testSalt) {
  const digest = crypto.createHash('md5').update(Buffer.from(data + salt, 'utf16le')).digest('hex');
  return `${data}|${digest.slice(0, 30)}`;
}

// Today as the name-day file keys it ("%d%m", local time).
export function nameDayKey(date = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  return two(date.getDate()) + two(date.getMonth() + 1);
}

export const todaysNames = 'Testa Vārds, Pārbaude';

export class Fixture {
  constructor(dir) {
    this.dir = dir;
    this.home = path.join(dir, 'home');
    this.config = path.join(this.home, '.config');
    this.data = path.join(this.home, '.local/share');
    this.documents = path.join(this.home, 'Documents');
    this.downloads = path.join(this.home, 'Downloads');
    this.myDictionaries = path.join(this.documents, 'My Dictionaries');
    this.registry = path.join(dir, 'registry');
    this.programDir = path.join(dir, 'program');
    this.program = path.join(this.programDir, 'lexiscope');
    this.fakeBin = path.join(dir, 'fakebin');
    this.shellLog = path.join(dir, 'shell.log');
    this.eventLog = path.join(dir, 'events.log');
    this.xdgOpenLog = path.join(dir, 'xdg-open.log');
    this.glotterConf = path.join(dir, 'glotter.conf');
    this.serviceUrl = closedService;
    // Socket paths are short on Linux: the runtime folder lives in the system's temporary one.
    this.runtime = null;
  }

  // The environment of the program and of every tool run against this world.
  env(extra = {}) {
    const env = { ...process.env };
    // Nothing of the caller's desktop or answers leaks in; DISPLAY stays for the X11 group.
    for (const name of ['WAYLAND_DISPLAY', 'QT_QPA_PLATFORM', 'ONDRIX_MESSAGEBOX_ANSWER',
      'ONDRIX_FILEDIALOG_ANSWER', 'XDG_STATE_HOME', 'XDG_CURRENT_DESKTOP', 'LANGUAGE']) {
      delete env[name];
    }
    Object.assign(env, {
      HOME: this.home,
      XDG_CONFIG_HOME: this.config,
      XDG_DATA_HOME: this.data,
      XDG_CACHE_HOME: path.join(this.home, '.cache'),
      XDG_DOCUMENTS_DIR: this.documents,
      XDG_DOWNLOAD_DIR: this.downloads,
      XDG_RUNTIME_DIR: this.runtime,
      // One locale whatever the caller's: DevTools hands file names to the browser as UTF-8 text,
      // which the browser turns into a path only under a UTF-8 locale.
      LC_ALL: 'C.UTF-8',
      // No session bus, as on a bare X server: no desktop's tray, and no bus launcher forked
      // from the threaded program (such a child can hang before its exec, and the start with it).
      DBUS_SESSION_BUS_ADDRESS: 'disabled:',
      ONDRIX_REGISTRY_DIR: this.registry,
      ONDRIX_EVENTLOG_FILE: this.eventLog,
      ONDRIX_SHELL_LOG: this.shellLog,
      ONDRIX_GLOTTER_CONF: this.glotterConf,
      PATH: `${this.fakeBin}:${process.env.PATH || '/usr/bin:/bin'}`,
    });
    for (const [name, value] of Object.entries(extra)) {
      if (value === undefined || value === null) delete env[name];
      else env[name] = String(value);
    }
    return env;
  }

  // Runs a tool of the build against this world; throws with its output when it fails.
  run(name, args, { input, allowFailure = false } = {}) {
    const result = spawnSync(tool(name), args, { env: this.env(), input, encoding: 'utf8' });
    if (result.error) throw new Error(`${name} ${args.join(' ')}: ${result.error.message}`);
    if (result.status !== 0 && !allowFailure) {
      throw new Error(`${name} ${args.join(' ')} ended with status ${result.status}:\n${result.stdout}${result.stderr}`);
    }
    return result;
  }

  reg(...args) {
    return this.run('reg', args);
  }

  regAdd(key, name, type, data) {
    this.reg('add', key, '/v', name, '/t', type, '/d', String(data), '/f');
  }

  // The text of one value as `reg query` prints it, or null when it is missing.
  regValue(key, name) {
    const result = this.run('reg', ['query', key, '/v', name], { allowFailure: true });
    if (result.status !== 0) return null;
    for (const line of result.stdout.split('\n')) {
      const parts = line.trim().split(/ {4}/);
      if (parts.length >= 2 && parts[0] === name) return parts.slice(2).join('    ');
    }
    return null;
  }

  readShellLog() {
    return readIfPresent(this.shellLog);
  }

  readEventLog() {
    return readIfPresent(this.eventLog);
  }

  readXdgOpenLog() {
    return readIfPresent(this.xdgOpenLog);
  }

  remove({ keep = false } = {}) {
    if (!keep) fs.rmSync(this.dir, { recursive: true, force: true });
    if (this.runtime) fs.rmSync(this.runtime, { recursive: true, force: true });
  }
}

function readIfPresent(file) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return '';
  }
}

function writeFile(file, text, mode) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text, mode ? { mode } : undefined);
}

// The program folder: the program itself (linked, else copied: the program folder is where its
// file lies, and /proc/self/exe sees through a symbolic link), today's names.ini, and links to
// what the program reads from its folder (the switcher library, language packs, help).
function makeProgramFolder(fx) {
  fs.mkdirSync(fx.programDir, { recursive: true });
  try {
    fs.linkSync(tool('lexiscope'), fx.program);
  } catch {
    fs.copyFileSync(tool('lexiscope'), fx.program);
    fs.chmodSync(fx.program, 0o755);
  }
  for (const entry of fs.readdirSync(binDir)) {
    if (entry === 'libglotter.so' || entry === 'help' || /^\d+$/.test(entry)) {
      fs.symlinkSync(path.join(binDir, entry), path.join(fx.programDir, entry));
    }
  }
  writeFile(path.join(fx.programDir, 'names.ini'),
    `; Name days of the test run: today only.\n[Dati]\n${nameDayKey()}=${todaysNames}\n`);
}

function makeFakeXdgOpen(fx) {
  const quoted = fx.xdgOpenLog.replace(/'/g, `'\\''`);
  writeFile(path.join(fx.fakeBin, 'xdg-open'),
    `#!/bin/sh\n# Records what the program asks the desktop to open.\nprintf '%s\\n' "$*" >> '${quoted}'\n`,
    0o755);
}

function makeFolders(fx) {
  for (const dir of [fx.config, fx.data, fx.documents, fx.downloads, fx.myDictionaries, fx.registry,
    fx.fakeBin]) {
    fs.mkdirSync(dir, { recursive: true });
  }
  // In /tmp itself, not TMPDIR: the socket's path must stay within its 107 bytes whatever the
  // caller's temporary folder.
  fx.runtime = fs.mkdtempSync('/tmp/lxs-');
  fs.chmodSync(fx.runtime, 0o700);
  writeFile(path.join(fx.config, 'user-dirs.dirs'),
    `XDG_DOCUMENTS_DIR="${fx.documents}"\nXDG_DOWNLOAD_DIR="${fx.downloads}"\n`);
}

// A Lithuanian-Latvian dictionary of our own words, for a profile of a third source language
// that detection can switch to.
const lithuanianLatvian = {
  profile: '1063-1062',
  id: 'e2e-lt-lv',
  source: [
    'lcid\t1063',
    'description\t<resource id="e2e-lt-lv" type="main" order="1"><name>Lietuvių-latvių</name>'
      + '<from>1063</from><to>1062</to><title lang="1033">Lithuanian-Latvian test dictionary</title>'
      + '<copyright>Entries written for the tests.</copyright></resource>',
    '',
    'simple\takmuo\takmens',
    'simple\tduona\tmaize',
    'simple\tgražus\tskaists',
    'simple\tnamas\tmāja',
    'simple\trytas\trīts',
    'simple\tvanduo\tūdens',
  ],
  description: '<profile id="1063-1062" from="1063" to="1062">'
    + '<title lang="1033" short="LT-LV">Lithuanian - Latvian</title>'
    + '<title lang="1062" short="LT-LV">Lietuviešu - latviešu</title>'
    + '<title lang="1063" short="LT-LV">Lietuvių - latvių</title>'
    + '<lowertitle lang="1033">lithuanian - latvian</lowertitle>'
    + '<lowertitle lang="1062">lietuviešu - latviešu</lowertitle>'
    + '<lowertitle lang="1063">lietuvių - latvių</lowertitle></profile>',
};

function addLithuanianLatvian(fx) {
  const { profile, id, source, description } = lithuanianLatvian;
  const text = path.join(fx.dir, 'dictionaries', `${id}.txt`);
  writeFile(text, source.join('\n') + '\n');
  const base = path.join(fx.dir, 'dictionaries', id);
  fx.run('oxdic-build', [text, base]);
  const key = `${profilesKey}\\${profile}`;
  fx.regAdd(key, 'Description', 'REG_SZ', description);
  fx.regAdd(key, 'FromLanguage', 'REG_DWORD', 1063);
  fx.regAdd(key, 'ToLanguage', 'REG_DWORD', 1062);
  fx.regAdd(`${key}\\${id}`, 'HandlerGUID', 'REG_SZ', sampleHandler);
  fx.regAdd(`${key}\\${id}`, 'Enabled', 'REG_DWORD', 1);
  fx.regAdd(`${key}\\${id}`, 'URL', 'REG_SZ', base);
}

// A dictionary of 1062-1033 whose entries for "garš" are far more than a lookup shows together:
// 60 entries of 1,000 senses, each small enough for the builder.
export const longEntryWord = 'garš';

function addLongEntry(fx) {
  const id = 'e2e-long';
  const lines = [];
  for (let n = 0; n < 60; ++n) {
    let entry = `<entry><title>${longEntryWord}</title>`;
    for (let i = 0; i < 1000; ++i) entry += `<transl>long ${n * 1000 + i}</transl>`;
    lines.push(`entry\tlong${n}\t${entry}</entry>`,
      `fwd\t${longEntryWord}\t${longEntryWord}\tlong${n}\t0\t${n + 1}\t1\t50\t1`);
  }
  const text = path.join(fx.dir, 'dictionaries', `${id}.txt`);
  writeFile(text, ['lcid\t1062',
    `description\t<resource id="${id}" type="main" order="5"><title lang="1033">Long entries</title></resource>`,
    ...lines].join('\n') + '\n');
  const base = path.join(fx.dir, 'dictionaries', id);
  fx.run('oxdic-build', [text, base]);
  const key = `${profilesKey}\\1062-1033\\${id}`;
  fx.regAdd(key, 'HandlerGUID', 'REG_SZ', sampleHandler);
  fx.regAdd(key, 'Enabled', 'REG_DWORD', 1);
  fx.regAdd(key, 'URL', 'REG_SZ', base);
}

// A reader of 1062-1033 whose lookup of slowWord waits until the engine asks it to stop (two
// minutes at most), writing slowLookupStarted into its folder when it begins.
export const slowWord = 'gliemezis';

function addSlowReader(fx) {
  fx.run('regsvr', ['/i:user', path.join(binDir, 'libe2e_slow_reader.so')]);
  fx.slowReaderDir = path.join(fx.dir, 'slow-reader');
  fs.mkdirSync(fx.slowReaderDir, { recursive: true });
  fx.slowLookupStarted = path.join(fx.slowReaderDir, 'started');
  const key = `${profilesKey}\\1062-1033\\e2e-slow`;
  fx.regAdd(key, 'HandlerGUID', 'REG_SZ', '{193CD0D3-DFDC-4D16-B4B1-6EDB5DD87239}');
  fx.regAdd(key, 'Enabled', 'REG_DWORD', 1);
  fx.regAdd(key, 'URL', 'REG_SZ', fx.slowReaderDir);
}

// The terminology service as a dictionary of 1062-1033: the web reader describes it from
// "QDR.xml" in the program folder, and it starts switched off, as the page's enable link shows.
const webHandler = '{F51CB682-6446-417C-82DE-9D89D7E31017}';

function addTerminologyService(fx) {
  writeFile(path.join(fx.programDir, 'QDR.xml'), '<resource id="QDR" type="web" lang_from="1062" '
    + 'lang_to="1033" name="e2e-terminology"><title>Terminology service</title></resource>\n');
  const key = `${profilesKey}\\1062-1033\\QDR`;
  fx.regAdd(key, 'HandlerGUID', 'REG_SZ', webHandler);
  fx.regAdd(key, 'Enabled', 'REG_DWORD', 0);
  fx.regAdd(key, 'URL', 'REG_SZ', 'qdr');
}

// Servers, keys and the sample profiles, as scripts/setup-user registers them (without starting
// the program as it does), the Lithuanian-Latvian profile and the terminology service.
function registerServersAndProfiles(fx) {
  for (const lib of ['libwordhold.so', 'libvocatree.so', 'libflexana.so']) {
    fx.run('regsvr', ['/i:user', path.join(binDir, lib)]);
  }
  fx.reg('import', path.join(sourceDir, 'data/setup/keys.reg'));
  fx.regAdd(keysKey, 'SignedValueSalt', 'REG_SZ', testSalt);
  fx.reg('import', path.join(sourceDir, 'data/setup/profiles.reg'));
  const sample = path.join(binDir, 'dictionaries/lv-en');
  fx.regAdd(`${profilesKey}\\1062-1033\\ondrix-lv-en`, 'URL', 'REG_SZ', sample);
  fx.regAdd(`${profilesKey}\\1033-1062\\ondrix-lv-en`, 'URL', 'REG_SZ', `${sample}*Rev`);
  addLithuanianLatvian(fx);
  addTerminologyService(fx);
}

// settings: a group's own DWORD settings besides the common ones (null leaves one out).
function writeSettings(fx, settings = {}) {
  // The pages in the built-in (English) texts, whatever the product's language; a scenario
  // chooses another interface language as a person does, on the settings page.
  for (const [name, value] of Object.entries({ HK_Enabled: 1, HK_Flags: 6, HK_VirtualKey: 84,
    AutoTransl: 1, SaveHistory: 1, UILanguage: 1033, ...settings })) {
    if (value !== null) fx.regAdd(settingsKey, name, 'REG_DWORD', value);
  }
  fx.regAdd(settingsKey, 'ActiveView', 'REG_SZ', 'default');
  // The engine's systems request goes to the same place as the pages' requests.
  fx.regAdd(settingsKey, 'MTServiceUrl', 'REG_SZ', signValue(fx.serviceUrl));
}

// The direction the user last used, which the windows start in: Latvian-English. Last, because
// the engine of the import above reloads its own first profile and records that one.
export const lastDirection = '1062-1033';

function writeLastDirection(fx) {
  fx.regAdd(settingsKey, 'DefaultProfile', 'REG_SZ', lastDirection);
}

export function glotterConfText({ serviceUrl, product = productName } = {}) {
  const lines = [
    '# The switcher stand-in of the end-to-end tests (TAB-separated).',
    'language\t1062',
    `product-name\t${product}`,
    'product-type\tHome',
    `config\tQDR\t1\t${serviceUrl}/qdr`,
    'config\tProductId\t1\tondrix-e2e',
  ];
  // Context, reference, machine translation and text recognition: one stand-in routes them all
  // by path.
  for (const index of [1, 2, 3, 4]) lines.push(`config\tSERVICE\t${index}\t${serviceUrl}`);
  // The key by interface language: the product's, and the built-in one the scenarios start in.
  for (const language of [1062, 1033]) lines.push(`config\tKey\t${language}\t1.0 (e2e)`);
  return lines.join('\n') + '\n';
}

// The user dictionary: its CSV written in "My Dictionaries", then attached to 1062-1033 by the
// profile manager's import, run by tools/enginehost with the file dialog answered.
function attachUserDictionary(fx) {
  const file = path.join(fx.myDictionaries, userDictionary.name);
  const lines = ['word;translation;comment', ...userDictionary.entries.map((e) => e.join(';'))];
  writeFile(file, lines.join('\r\n') + '\r\n');
  const result = fx.run('enginehost', ['--registry', fx.registry, '--program-folder', fx.programDir,
    '--no-browser', '--dialog', file], { input: 'oxdic://userdict/addexisting/1062-1033/\nwait\nquit\n' });
  return { file, output: result.stdout };
}

// The online services' stand-in: tools/svcstub on a free loopback port over the page-set tests'
// answers, logging every request to logFile. extra ({ routes: ['METHOD\tpath\tfile'], files:
// { name: content } }) adds a group's own answers, in a copy of those answers beside logFile.
// Null while svcstub or its answers are not built.
export async function startServiceStub(logFile, extra = null) {
  if (!toolExists('svcstub') || !fs.existsSync(path.join(serviceFixtures, 'routes.tsv'))) return null;
  let fixtures = serviceFixtures;
  if (extra) {
    fixtures = path.join(path.dirname(logFile), 'services');
    fs.cpSync(serviceFixtures, fixtures, { recursive: true });
    for (const [name, content] of Object.entries(extra.files || {})) writeFile(path.join(fixtures, name), content);
    fs.appendFileSync(path.join(fixtures, 'routes.tsv'), ['', ...(extra.routes || [])].join('\n') + '\n');
  }
  const child = spawn(tool('svcstub'), ['--fixtures', fixtures, '--port', '0', '--log', logFile],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.on('data', (chunk) => { output += chunk; });
  const ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const base = await waitFor(async () => {
    const found = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(output);
    if (!found && child.exitCode !== null) throw new Error(`svcstub ended with status ${child.exitCode}: ${output}`);
    return found && found[1];
  }, () => `svcstub to listen; it said: ${output}`);
  return {
    base,
    logFile,
    async stop() {
      if (child.exitCode === null) child.kill('SIGTERM');
      await ended;
    },
  };
}

// The registry as a new user's `make run` leaves it: scripts/setup-user alone, pointed at this
// world by the environment (its registry folder, home and config folders).
function runSetupUser(fx) {
  const result = spawnSync(path.join(sourceDir, 'scripts/setup-user'), [binDir],
    { env: fx.env(), encoding: 'utf8' });
  if (result.status !== 0) {
    throw new Error(`scripts/setup-user ended with status ${result.status}:\n${result.stdout}${result.stderr}`);
  }
}

// Builds a fixture in dir (a new or empty folder). Options: serviceUrl (the loopback services'
// base address, no "/" at its end), product (the product name in glotter.conf), userDictionary
// (default true), settings (DWORD settings by name), setupUser (the registry of
// scripts/setup-user alone, without the test's own profiles, settings and user dictionary),
// shippedGlotter (the switcher's configuration as the build ships it, in place of the test's),
// longEntry (a dictionary with one entry too long to show whole).
export function buildFixture(dir, options = {}) {
  const fx = new Fixture(dir);
  if (options.serviceUrl) fx.serviceUrl = options.serviceUrl;
  makeFolders(fx);
  makeProgramFolder(fx);
  makeFakeXdgOpen(fx);
  writeFile(fx.glotterConf, options.shippedGlotter ? fs.readFileSync(shippedGlotterConf, 'utf8')
    : glotterConfText({ serviceUrl: fx.serviceUrl, product: options.product }));
  if (options.setupUser) {
    runSetupUser(fx);
    return fx;
  }
  registerServersAndProfiles(fx);
  if (options.longEntry) addLongEntry(fx);
  if (options.slowReader) addSlowReader(fx);
  writeSettings(fx, options.settings);
  if (options.userDictionary !== false) fx.userDictionaryFile = attachUserDictionary(fx).file;
  writeLastDirection(fx);
  return fx;
}

export { toolExists };

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2];
  if (!dir) {
    console.error('usage: node lib/fixture.mjs DIR');
    process.exit(2);
  }
  fs.rmSync(path.resolve(dir), { recursive: true, force: true });
  const fx = buildFixture(path.resolve(dir));
  const env = fx.env();
  for (const name of ['HOME', 'XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_DOCUMENTS_DIR', 'XDG_DOWNLOAD_DIR',
    'XDG_RUNTIME_DIR', 'ONDRIX_REGISTRY_DIR', 'ONDRIX_EVENTLOG_FILE', 'ONDRIX_SHELL_LOG',
    'ONDRIX_GLOTTER_CONF', 'PATH']) {
    console.log(`export ${name}='${env[name]}'`);
  }
  console.log(`# program: ${fx.program}`);
}
