// A scenario group: one fresh fixture for its tests, the programs they start, and on a failure
// the screenshots and logs under the test output folder.
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { buildFixture, startServiceStub } from './fixture.mjs';
import { Program } from './launcher.mjs';
import { outputDir, workDir } from './paths.mjs';

function fileName(text) {
  return text.replace(/[^A-Za-z0-9._-]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 80) || 'scenario';
}

// name: the group's name; display: 'offscreen' or 'x11' (a display of its own, with-xvfb); fixture:
// the fixture builder's options; services: the group's own service answers (startServiceStub's
// extra); skip: a reason to skip the whole group (see requires.mjs).
export function scenarioGroup(name, { display = 'offscreen', fixture: fixtureOptions = {}, services = null,
  skip = false } = {}) {
  const group = {
    name,
    fixture: null,
    // tools/svcstub's base address and request log, when it is built.
    services: null,
    programs: [],
    failed: false,

    // Starts lexiscope on the group's fixture (see Program for the options).
    async launch(options = {}) {
      const program = new Program(group.fixture, { display, ...options });
      group.programs.push(program);
      await program.start(options);
      return program;
    },

    // A node:test test whose failure leaves its evidence behind.
    test(title, options, body) {
      if (typeof options === 'function') [options, body] = [{}, options];
      if (skip) options = { ...options, skip };
      return test(title, options, async (t) => {
        try {
          await body(t);
        } catch (error) {
          group.failed = true;
          const saved = await group.saveEvidence(title).catch((e) => `(saving failed: ${e.message})`);
          error.message += `\n  evidence: ${saved}`;
          throw error;
        }
      });
    },

    // Screenshots of every open page of the running programs, and the logs.
    async saveEvidence(title) {
      const dir = path.join(outputDir, name, fileName(title));
      fs.rmSync(dir, { recursive: true, force: true });
      fs.mkdirSync(dir, { recursive: true });
      let n = 0;
      for (const program of group.programs) {
        if (!program.running) continue;
        // A wait that ran out may be a hang: where the program's threads stand tells.
        program.dumpThreads();
        for (const page of await program.openPages()) {
          const shot = path.join(dir, `page-${++n}-${fileName(page.url())}.png`);
          // A page that hangs must not hang the evidence too.
          await Promise.race([page.screenshot({ path: shot }), sleep(15_000, null, { ref: false })]).catch(() => {});
        }
      }
      const fx = group.fixture;
      const files = [fx.shellLog, fx.eventLog, fx.xdgOpenLog, fx.serviceLog,
        ...group.programs.flatMap((p) => [p.output, p.threadsFile])];
      for (const file of files) {
        if (file && fs.existsSync(file)) fs.copyFileSync(file, path.join(dir, path.basename(file)));
      }
      const errors = group.programs.flatMap((p) => p.consoleErrors);
      if (errors.length) fs.writeFileSync(path.join(dir, 'console-errors.txt'), errors.join('\n') + '\n');
      return dir;
    },
  };

  before(async () => {
    if (skip) return;
    if (display === 'x11' && !process.env.DISPLAY) {
      throw new Error('the X11 group needs a display: run it under lexiscope/tests/e2e/with-xvfb');
    }
    const dir = path.join(workDir, `${name}-${process.pid}`);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    group.services = await startServiceStub(path.join(dir, 'svcstub.log'), services);
    group.fixture = buildFixture(dir, { serviceUrl: group.services && group.services.base, ...fixtureOptions });
    group.fixture.serviceLog = group.services && group.services.logFile;
  });

  after(async () => {
    for (const program of group.programs) await program.kill();
    if (group.services) await group.services.stop();
    // A failed group keeps its fixture for a look; the runtime folder goes in any case.
    if (group.fixture) group.fixture.remove({ keep: group.failed });
  });

  return group;
}
