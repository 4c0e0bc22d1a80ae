// Headless Debian Chromium driven by playwright-core (from the pages' npm packages), each run
// with a fresh profile folder.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const require = createRequire(new URL('../../ui/package.json', import.meta.url));
const { chromium } = require('playwright-core');

export const CHROMIUM = process.env.TAVRELO_CHROMIUM ?? '/usr/bin/chromium';

const FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // No network here: the web-font host must fail at once instead of waiting on name lookup.
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
];

// `extraFlags`: further Chromium switches for this browser only (a fake microphone, say).
export async function launchBrowser({ extraFlags = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'tavrelo-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: [...FLAGS, ...extraFlags],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Saves a picture of `target` (a page or a locator) as `name` in TAVRELO_E2E_SCREENSHOTS, when
// that is set, for a person to look at.
export async function saveScreenshot(target, name, options = {}) {
  const folder = process.env.TAVRELO_E2E_SCREENSHOTS;
  if (folder) await target.screenshot({ path: join(folder, name), ...options });
}
