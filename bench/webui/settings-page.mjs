// Timings of the settings page, against a program started with the test control on a data folder
// of its own, its model server on loopback:
//   TAVRELO_MAIN_URL=<printed address> TAVRELO_DATA_DIR=<its data folder> \
//     node bench/webui/settings-page.mjs [runs]
// From the snippets page of a freshly loaded main window it measures
//  - Ctrl+comma to the first groups: from the key press to the frame after the Expansion &
//    Shortcuts and General & Desktop sections are in the page;
//  - Ctrl+comma to every section: to the frame after all 21 sections are in the page;
//  - the same once more from the snippets page, the page's code already loaded;
//  - search keystroke to every section: on the General tab, from one character typed in the
//    search field to the frame after all 21 sections are in the page;
//  - Save to "Settings saved": from the click on Save to the frame after the toast shows.
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { mainUrl } from '../../tests/e2e/program.mjs';
import { report } from './timings.mjs';

const runs = Number(process.argv[2] ?? 7);
const SECTIONS = 21;

// Resolves in the page with the times of the frames after each named condition first holds,
// counted from the measured action: the one named, or else the next key press.
function framesAfter([conditions, action]) {
  // Groups not shown stay in the page, hidden.
  const shownSections = (selector) => [...document.querySelectorAll(selector)].filter((section) => section.offsetParent !== null);
  const checks = {
    firstGroups: () =>
      shownSections('[data-group="shortcuts"] .settings-section').length === 3 &&
      shownSections('[data-group="general"] .settings-section').length === 2,
    everySection: () => shownSections('.settings-section').length === 21,
    savedToast: () => document.querySelector('.toast')?.textContent === 'Settings saved',
  };
  const actions = {
    settingsKey: () => window.dispatchEvent(new KeyboardEvent('keydown', { key: ',', ctrlKey: true, bubbles: true })),
    save: () => document.querySelector('[data-testid="settings-save"]').click(),
  };
  return new Promise((resolve) => {
    let start = performance.now();
    const times = {};
    const pending = new Set(conditions);
    const check = () => {
      for (const name of [...pending]) {
        if (!checks[name]()) continue;
        pending.delete(name);
        requestAnimationFrame(() => {
          times[name] = performance.now() - start;
          if (Object.keys(times).length === conditions.length) resolve(times);
        });
      }
      if (pending.size === 0) observer.disconnect();
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
    if (action) actions[action]();
    else document.addEventListener('keydown', () => (start = performance.now()), { once: true, capture: true });
  });
}

const browser = await launchBrowser();
const toFirstGroups = [];
const toEverySection = [];
const warmFirstGroups = [];
const warmEverySection = [];
const keyToSections = [];
const saveToToast = [];
for (let run = 0; run < runs; run += 1) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 720 });
  await page.goto(mainUrl);
  await page.locator('.snippets-page').waitFor();
  await page.waitForTimeout(300);

  const opened = await page.evaluate(framesAfter, [['firstGroups', 'everySection'], 'settingsKey']);
  toFirstGroups.push(opened.firstGroups);
  toEverySection.push(opened.everySection);

  await page.getByRole('tab', { name: 'General & Desktop', exact: true }).click();
  await page.locator('#settings-search-input').focus();
  await page.waitForTimeout(100);
  const typed = page.evaluate(framesAfter, [['everySection'], null]);
  await page.keyboard.press('x');
  keyToSections.push((await typed).everySection);

  await page.locator('#settings-search-input').fill('');
  await page.waitForTimeout(300);
  saveToToast.push((await page.evaluate(framesAfter, [['savedToast'], 'save'])).savedToast);

  await page.keyboard.press('Control+1');
  await page.locator('.snippets-page').waitFor();
  await page.waitForTimeout(300);
  const reopened = await page.evaluate(framesAfter, [['firstGroups', 'everySection'], 'settingsKey']);
  warmFirstGroups.push(reopened.firstGroups);
  warmEverySection.push(reopened.everySection);
  await page.close();
}
await browser.close();

report('Ctrl+comma to the first two groups painted', toFirstGroups, { decimals: 1 });
report(`Ctrl+comma to all ${SECTIONS} sections painted`, toEverySection, { decimals: 1 });
report('  again, its code loaded: first two groups', warmFirstGroups, { decimals: 1 });
report(`  again, its code loaded: all ${SECTIONS} sections`, warmEverySection, { decimals: 1 });
report(`search keystroke to all ${SECTIONS} sections painted`, keyToSections, { decimals: 1 });
report('Save to "Settings saved" painted', saveToToast, { decimals: 1 });
