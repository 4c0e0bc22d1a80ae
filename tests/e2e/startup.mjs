// The start-up's own window work: on a fresh data folder (a first installation) the program
// opens its menus once, a moment after it starts. Tests that watch windows wait until that
// warm-up has ended, as its diagnostics tell.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

export const WARMUP_ENDED = /\] \[permission_warmup\] (completed|not completed|aborted|skipped|.*warmup failed)/;

export async function waitForStartupWarmup(dataDir) {
  for (let attempt = 0; attempt < 400; attempt += 1) {
    let diagnostics = '';
    try {
      diagnostics = readFileSync(join(dataDir, 'magic-menu-diagnostics.log'), 'utf8');
    } catch {
      // not written yet
    }
    if (WARMUP_ENDED.test(diagnostics)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('the start-up warm-up of the menus did not end within 20 s');
}
