// Starts the real lexiscope of a fixture with DevTools on a free loopback port, attaches
// puppeteer-core, finds pages by their lexiscope:// address, and ends the program with SIGTERM.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { modulesDir } from './paths.mjs';

const require = createRequire(path.join(modulesDir, 'lexiscope-e2e.cjs'));
export const puppeteer = require('puppeteer-core');

// Generous: the tests run the sanitized build on a crowded machine (load 60 on 8 cores); a wait
// that runs out fails its scenario, and CTest ends a group that hangs.
export const patience = 120_000;
const pollInterval = 50;

// Polls until check() gives a truthy value, which it returns; after the patience, fails with
// what() and the last value seen.
export async function waitFor(check, what, timeout = patience) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > end) {
      throw new Error(`waited ${timeout / 1000} s for ${typeof what === 'function' ? what() : what}`);
    }
    await sleep(pollInterval);
  }
}

// Waits until the page has loaded and its view reports Ready (pages without the script layers
// have no view to wait for).
export async function waitForReady(page, timeout = patience) {
  // A new window's target carries our address before its document does: until then the page
  // holds the engine's empty first document, complete and without our scripts.
  await waitFor(() => page.evaluate(() => location.protocol === 'lexiscope:'
    && document.readyState === 'complete'
    && (typeof Status === 'undefined' || (typeof View === 'object' && View !== null && View.status === Status.Ready)))
    .catch(() => false), () => `${page.url()} to be Ready`, timeout);
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// One run of the program. `exited` settles with { code, signal } when it ends.
export class Program {
  constructor(fixture, { args = [], env = {}, display = 'offscreen', name = 'lexiscope' } = {}) {
    this.fixture = fixture;
    this.args = args;
    this.name = name;
    this.output = path.join(fixture.dir, `${name}-${Date.now()}.out`);
    this.extraEnv = { ...env };
    if (display === 'offscreen') this.extraEnv.QT_QPA_PLATFORM = 'offscreen';
    this.browser = null;
    this.pages = new Map();
    this.consoleErrors = [];
    this.status = null;
  }

  // Starts the program; with devtools, waits for its DevTools end point and attaches, unless
  // told not to attach yet (a program started without a window has no browser until its first
  // window: connect() then).
  async start({ devtools = true, attach = true } = {}) {
    const env = this.fixture.env({ QTWEBENGINE_DISABLE_SANDBOX: 1, ...this.extraEnv });
    if (devtools) {
      this.port = await freePort();
      env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${this.port}`;
    } else {
      delete env.QTWEBENGINE_REMOTE_DEBUGGING;
    }
    const out = fs.openSync(this.output, 'a');
    this.startedAt = process.hrtime.bigint();
    this.child = spawn(this.fixture.program, this.args, { env, stdio: ['ignore', out, out] });
    fs.closeSync(out);
    this.exited = new Promise((resolve) => {
      this.child.on('exit', (code, signal) => {
        this.status = { code, signal };
        resolve(this.status);
      });
      this.child.on('error', (error) => {
        this.status = { code: null, signal: null, error };
        resolve(this.status);
      });
    });
    if (devtools && attach) await this.connect();
    return this;
  }

  get running() {
    return this.status === null;
  }

  async connect() {
    const browserURL = `http://127.0.0.1:${this.port}`;
    await waitFor(async () => {
      if (!this.running) throw new Error(`the program ended before DevTools answered: ${this.describeStatus()}`);
      try {
        const answer = await fetch(`${browserURL}/json/version`);
        return answer.ok;
      } catch {
        return false;
      }
    }, `DevTools at ${browserURL}/json/version`);
    this.browser = await puppeteer.connect({ browserURL, defaultViewport: null });
    this.browser.on('targetdestroyed', (target) => this.pages.delete(target));
  }

  // The page whose address starts with "lexiscope://" + prefix (is that address, with exact),
  // waiting until such a page exists; windows come and go, so it is looked up anew each time.
  async page(prefix, timeout = patience, { exact = false } = {}) {
    const address = `lexiscope://${prefix}`;
    const target = await this.browser.waitForTarget(
      (t) => t.type() === 'page' && (exact ? t.url() === address : t.url().startsWith(address)), { timeout })
      .catch((error) => {
        const seen = this.browser.targets().map((t) => t.url()).join(', ');
        throw new Error(`no page at ${address} within ${timeout / 1000} s (pages: ${seen || 'none'}): ${error.message}`);
      });
    let page = this.pages.get(target);
    if (!page) {
      page = await target.page();
      // Puppeteer's own waits (selectors, file choosers) are as patient as ours.
      page.setDefaultTimeout(patience);
      this.watchConsole(page);
      this.pages.set(target, page);
    }
    return page;
  }

  watchConsole(page) {
    page.on('console', (message) => {
      if (message.type() === 'error') this.consoleErrors.push(`${page.url()}: ${message.text()}`);
    });
    page.on('pageerror', (error) => this.consoleErrors.push(`${page.url()}: ${error.message}`));
  }

  // The pages open now, for screenshots.
  async openPages() {
    if (!this.browser) return [];
    const pages = [];
    for (const target of this.browser.targets()) {
      if (target.type() !== 'page') continue;
      const page = await target.page().catch(() => null);
      if (page) pages.push(page);
    }
    return pages;
  }

  // The engine's render processes of the program: its descendants started as renderers.
  renderProcesses() {
    const parents = new Map();
    for (const entry of fs.readdirSync('/proc')) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      } catch {
        // ended meanwhile
      }
    }
    const descends = (pid) => {
      for (let parent = parents.get(pid); parent; parent = parents.get(parent)) {
        if (parent === this.child.pid) return true;
      }
      return false;
    };
    return [...parents.keys()].filter((pid) => {
      try {
        return descends(pid)
          && /(^|[\0 ])--type=renderer([\0 ]|$)/.test(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      } catch {
        return false;
      }
    });
  }

  // Ends render processes (all of them by default) as the system ends one, with SIGKILL, and
  // waits until the program has told of an end in the event log.
  async endRenderProcesses(pids = this.renderProcesses()) {
    if (pids.length === 0) throw new Error('no render process to end');
    const ends = () => this.fixture.readEventLog().split('Render process ended: status ').length;
    const before = ends();
    for (const pid of pids) process.kill(pid, 'SIGKILL');
    await waitFor(() => ends() > before, 'the event log to tell of the ended render process');
  }

  // A place in the shell log: what is written after it is what an action caused.
  logMark() {
    return Buffer.byteLength(this.fixture.readShellLog());
  }

  logLinesSince(mark = 0) {
    return Buffer.from(this.fixture.readShellLog()).subarray(mark).toString().split('\n').filter((line) => line);
  }

  // What our pages wrote to the console: every message in the shell log since the mark, also
  // those from before DevTools attached to the page, and the errors that DevTools reported.
  consoleSince(mark = 0) {
    return [...this.logLinesSince(mark).filter((line) => line.startsWith('console ')), ...this.consoleErrors];
  }

  // The WM_APP messages that the main frame routed since the mark, in order:
  // { number: 0x8007, kind: 'text' | 'list' | 'shared' | 'none', excerpt }.
  routedMessagesSince(mark = 0) {
    const messages = [];
    for (const line of this.logLinesSince(mark)) {
      const found = /^message (0x[0-9A-F]{4}) (\w+) ?(.*)$/.exec(line);
      if (found) messages.push({ number: Number(found[1]), kind: found[2], excerpt: found[3] });
    }
    return messages;
  }

  // Waits for a shell-log line (after the mark `since`, when given) that contains text or
  // matches a RegExp; returns the line.
  async waitForLog(pattern, { since = 0, timeout = patience } = {}) {
    const matches = typeof pattern === 'string' ? (line) => line.includes(pattern) : (line) => pattern.test(line);
    return waitFor(() => {
      const line = this.logLinesSince(since).find(matches);
      if (!line && !this.running) throw new Error(`the program ended (${this.describeStatus()}) before the shell log showed ${pattern}`);
      return line;
    }, () => `the shell log to show ${pattern}; it holds:\n${this.fixture.readShellLog()}`, timeout);
  }

  describeStatus() {
    if (!this.status) return 'running';
    if (this.status.error) return `not started: ${this.status.error.message}`;
    const tail = fs.existsSync(this.output) ? fs.readFileSync(this.output, 'utf8').slice(-4000) : '';
    return `${this.status.signal ? `signal ${this.status.signal}` : `status ${this.status.code}`}; its output ends:\n${tail}`;
  }

  // Waits for the program to end by itself and returns its exit status.
  async waitForExit(timeout = patience) {
    await waitFor(() => !this.running, `${this.name} to end`, timeout);
    return this.status;
  }

  // Ends the program with SIGTERM and returns its exit status (killed after the patience).
  async stop(timeout = patience) {
    if (this.browser) {
      await this.browser.disconnect().catch(() => {});
      this.browser = null;
    }
    if (this.running) this.child.kill('SIGTERM');
    const timer = new AbortController();
    const ended = await Promise.race([
      this.exited, sleep(timeout, null, { signal: timer.signal }).catch(() => null)]);
    timer.abort();
    if (!ended) {
      this.dumpThreads();
      this.child.kill('SIGKILL');
      await this.exited;
      throw new Error(`${this.name} did not end within ${timeout / 1000} s of SIGTERM`);
    }
    return this.status;
  }

  // Where each thread of a program that hangs stands, for the evidence (beside its output).
  get threadsFile() { return `${this.output}.threads.txt`; }

  dumpThreads() {
    if (!this.running) return;
    const dump = spawnSync('gdb', ['-p', String(this.child.pid), '-batch', '-nx',
      '-ex', 'thread apply all bt'], { encoding: 'utf8', timeout: 120_000 });
    const text = dump.error ? `gdb did not run: ${dump.error.message}\n` : `${dump.stdout}${dump.stderr}`;
    fs.writeFileSync(this.threadsFile, text);
  }

  // stop() that fails unless the program ended with status 0 (a sanitizer report ends it
  // otherwise).
  async stopCleanly(timeout = patience) {
    const status = await this.stop(timeout);
    if (status.code !== 0) throw new Error(`${this.name} did not end cleanly on SIGTERM: ${this.describeStatus()}`);
    return status;
  }

  // Last resort at the end of a group: no program outlives its tests.
  async kill() {
    if (this.browser) await this.browser.disconnect().catch(() => {});
    if (this.running) {
      this.child.kill('SIGKILL');
      await this.exited;
    }
  }
}
