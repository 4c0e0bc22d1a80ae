// Time to the journal page's cards over a year of journals. It runs a program of its own (the test
// control on, build/tavrelo or TAVRELO_BIN) on a fresh data folder, turns tracking on once so that
// the activity database has its key, seeds the journals through the test control and measures:
//   node bench/webui/journal-page.mjs [journals] [runs]
//  - journal page to its cards: from a click on the page's entry in the side bar to the frame after
//    the cards are in the page (the entries read from the encrypted database, ordered and drawn).
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { callCommand } from '../../tests/e2e/in-page.mjs';
import { startOwnProgram } from '../../tests/e2e/own_program.mjs';
import { clickToShown } from './in-page.mjs';
import { report } from './timings.mjs';

const journals = Number(process.argv[2] ?? 365);
const runs = Number(process.argv[3] ?? 7);
const DAY_MS = 86_400_000;

// One journal a day back from today, each a page of markdown as generation writes it.
function yearOfJournals(count) {
  const paragraph = 'Worked through the parser, reviewed two pull requests and wrote notes for tomorrow. '.repeat(12);
  const text = `## What I did\n\n${paragraph}\n\n## What moved forward\n\n${paragraph}\n\n## Tomorrow\n\n- ship it`;
  const today = Date.UTC(2026, 11, 16);
  return Array.from({ length: count }, (_, index) => {
    const day = new Date(today - index * DAY_MS).toISOString().slice(0, 10);
    return {
      id: `manual_${(today - index * DAY_MS) / 1000}`,
      date: day,
      title: `A day of focused work number ${index}`,
      emoji: '🧠',
      text,
      createdAt: `${day}T21:00:00+00:00`,
    };
  });
}

const program = await startOwnProgram('bench-journal');
const browser = await launchBrowser();
const times = [];
let shown = 0;
try {
  const setup = await browser.context.newPage();
  await setup.goto(program.mainUrl);
  await setup.evaluate(callCommand, ['enable_activity_runtime', { consentGranted: true }]);
  await setup.evaluate(callCommand, ['disable_activity_runtime', {}]);
  await program.control('seed-activity', { journals: yearOfJournals(journals) });
  await setup.close();

  for (let run = 0; run < runs; run += 1) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.goto(program.mainUrl);
    await page.locator('[data-view="App"] .nav-item').first().waitFor();
    await page.waitForTimeout(500);
    times.push(
      await page.evaluate(clickToShown, {
        click: '.nav-item',
        text: 'Journal',
        shown: '[data-view="JournalPage"] .activity-journal-card',
      }),
    );
    shown = await page.locator('.activity-journal-card').count();
    await page.close();
  }
} finally {
  await browser.close();
  await program.stop();
}

console.log(`journals: ${journals} (cards drawn: ${shown})`);
report('journal page to its cards painted', times, { decimals: 1 });
