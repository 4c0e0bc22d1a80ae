// A program instance of a test file's own, on a fresh data folder, with its test control: for
// tests that end the program or need a first installation's empty database.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { waitForStartupWarmup } from './startup.mjs';

const PROGRAM = process.env.TAVRELO_BIN ?? fileURLToPath(new URL('../../build/tavrelo', import.meta.url));

// The program on the data folder `dataDir` (made when missing); resolves once it printed the main
// window's address and its start-up warm-up ended. `restart()` ends it and starts it again on the same
// folder; `stop` leaves the folder in place.
export async function startProgramIn(dataDir, extraArgs = []) {
  const program = { dataDir };
  Object.assign(program, await launch(dataDir, extraArgs));
  program.restart = async () => {
    await program.end();
    Object.assign(program, await launch(dataDir, extraArgs));
  };
  program.stop = () => program.end();
  return program;
}

async function launch(dataDir, extraArgs) {
  const child = spawn(PROGRAM, ['--test-control', '--data-dir', dataDir, ...extraArgs], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  const mainUrl = await new Promise((resolve, reject) => {
    let printed = '';
    child.stdout.on('data', (chunk) => {
      printed += chunk;
      const url = printed.match(/http:\/\/127\.0\.0\.1:\d+\/\S*/);
      if (url) resolve(url[0]);
    });
    exited.then(({ code }) => reject(new Error(`the program exited with ${code} before printing its address`)));
  });
  const controlToken = readFileSync(join(dataDir, 'test-control.token'), 'utf8').trim();
  await waitForStartupWarmup(dataDir);

  async function control(action, args = {}) {
    const response = await fetch(`${new URL(mainUrl).origin}/__test/${action}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Tavrelo-Test-Control': controlToken },
      body: JSON.stringify(args),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${action}: ${answer}`);
    return answer;
  }

  async function end() {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGTERM');
      await exited;
    }
  }

  return { mainUrl, exited, control, end };
}

// The program on a fresh data folder of its own, which its `stop` removes.
export async function startOwnProgram(prefix, extraArgs = []) {
  const folder = mkdtempSync(join(tmpdir(), `tavrelo-${prefix}-`));
  const program = await startProgramIn(join(folder, 'data'), extraArgs);
  const stopProgram = program.stop;
  program.stop = async () => {
    await stopProgram();
    rmSync(folder, { recursive: true, force: true });
  };
  return program;
}
