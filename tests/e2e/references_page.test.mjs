// End-to-end checks of the references page in the main window: its cards and links, the search
// over the translated texts in English and Indonesian, the shortcuts card, and links handed to
// the program's opener.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { callCommand } from './in-page.mjs';
import { control, mainUrl } from './program.mjs';
import { until } from './polling.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function openReferences(sidebarLabel = 'References') {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 760 });
  await page.goto(mainUrl);
  await page.locator('.nav-item', { hasText: sidebarLabel }).click();
  await page.locator('.main-content [data-page="references"]').waitFor();
  return page;
}

const search = (page, text) => page.locator('#ref-search-input').fill(text);
const cardTitles = (page) => page.locator('.ref-card-title').evaluateAll((titles) => titles.map((title) => title.textContent));
const linkLabels = (page) => page.locator('.ref-link-label').allTextContents();
const shortcutsToggle = (page) => page.locator('#ref-shortcuts-toggle');

describe('references page', () => {
  it('lists four cards of 23 links beside a fixed status card and the closed shortcuts card', async () => {
    const page = await openReferences();
    assert.deepEqual(await cardTitles(page), ['Resources', 'Product', 'Company', 'Connect']);
    assert.equal(await page.locator('.ref-link-item').count(), 23);
    assert.equal(await page.locator('.ref-status-detail').textContent(), 'All systems fully operational');
    assert.equal(await page.locator('.ref-status-badge').textContent(), 'Operational');

    const android = page.getByRole('button', { name: 'Android Beta (Roadmap) — Opens in your default browser' });
    assert.equal(await android.locator('.ref-link-badge').textContent(), 'Soon');
    assert.equal(await android.getAttribute('title'), 'https://tavrelo.app/roadmap#android');
    assert.equal(await page.locator('.ref-link-badge').count(), 1);

    assert.equal(await shortcutsToggle(page).getAttribute('aria-expanded'), 'false');
    await screenshot(page, 'references-page.png');
    await shortcutsToggle(page).click();
    assert.equal(await shortcutsToggle(page).getAttribute('aria-expanded'), 'true');
    assert.deepEqual(await page.locator('.ref-shortcuts-group-title').allTextContents(), [
      'Global Shortcuts',
      'App Shortcuts',
      'Editor Shortcuts',
    ]);
    const tasksRow = page.locator('.ref-shortcut-row', { hasText: 'Tasks Menu' });
    assert.deepEqual(await tasksRow.locator('.ref-key').allTextContents(), ['Alt', 'D']);
    await page.locator('.ref-shortcuts-groups').scrollIntoViewIfNeeded();
    await screenshot(page, 'references-page-shortcuts.png');
    await page.close();
  });

  it('searches the translated labels and descriptions, never the addresses', async () => {
    const page = await openReferences();
    await search(page, 'github');
    assert.deepEqual(await cardTitles(page), ['Connect']);
    assert.deepEqual(await linkLabels(page), ['GitHub']);

    await search(page, '  DOCUMENTATION ');
    assert.deepEqual(await linkLabels(page), ['Documentation']);

    for (const text of ['faq', 'tavrelo.app']) {
      await search(page, text);
      assert.equal(await page.locator('.ref-no-results').textContent(), 'No results', text);
      assert.equal(await page.locator('.ref-grid').count(), 0, text);
    }
    await screenshot(page, 'references-page-no-results.png');

    // Spaces show every link, but only an empty field brings the shortcuts card back, closed.
    await shortcutsToggle(page).waitFor({ state: 'detached' });
    await search(page, '   ');
    assert.equal(await page.locator('.ref-link-item').count(), 23);
    assert.equal(await shortcutsToggle(page).count(), 0);
    await search(page, '');
    assert.equal(await shortcutsToggle(page).getAttribute('aria-expanded'), 'false');
    await page.close();
  });

  it('finds the FAQ by its Indonesian label', async () => {
    const page = await openReferences();
    const setLanguage = (language) => page.evaluate(callCommand, ['set_preference', { key: 'language', value: language }]);
    try {
      assert.equal((await setLanguage('id')).status, 200);
      await page.reload();
      await page.locator('.nav-item', { hasText: 'Referensi' }).click();
      await page.locator('.main-content [data-page="references"]').waitFor();
      await search(page, 'faq');
      assert.deepEqual(await cardTitles(page), ['Sumber Daya']);
      assert.deepEqual(await linkLabels(page), ['FAQ (Pertanyaan yang Sering Diajukan)']);
    } finally {
      await setLanguage('en');
      await page.close();
    }
  });

  it('hands a chosen link to the default browser through the program', async () => {
    const page = await openReferences();
    const before = (await control('opened')).length;
    const open = async (label) => {
      await page.getByRole('button', { name: `${label} — Opens in your default browser` }).click();
    };
    await open('GitHub');
    await open('Email');
    await open('Variables Reference');
    await until(async () => (await control('opened')).length === before + 3, 'three addresses were opened');
    assert.deepEqual((await control('opened')).slice(before), [
      { kind: 'url', target: 'https://github.com/tavrelo' },
      { kind: 'url', target: 'mailto:support@tavrelo.app' },
      { kind: 'url', target: 'https://tavrelo.app/docs/variables' },
    ]);
    await page.close();
  });
});
