// End-to-end checks of the snippet editor's Visual Inspect panel against a local HTTPS page: a
// selector is tested, its text inserted into Rich Text as a chip that is saved with the variable's
// syntax, the chip reopens the panel, and a selector that matches nothing explains why.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { startHttpsPages } from './https_fixture.mjs';
import { openLibrary } from './library.mjs';
import { mainUrl } from './program.mjs';

const PRICE_PAGE = `<!doctype html><html><head><title>Shop</title></head><body>
<h1>Today's offer</h1>
<p class="total" id="total">  42.50 USD
  incl. tax </p>
<div id="markup">&lt;img src=x onerror="window.__injected=1"&gt; &amp; more</div>
</body></html>`;

// A keyword no other test file uses, so the snippet is found again in a shared library.
const KEYWORD = `;inspect-${process.pid}`;

let browser;
let site;
let offerUrl;
before(async () => {
  browser = await launchBrowser();
  site = await startHttpsPages({ '/offer': PRICE_PAGE });
  offerUrl = site.url('/offer');
});
after(async () => {
  await site?.close();
  await browser?.close();
});

// The main window's page with a new snippet's editor open.
async function openNewSnippet() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1200, height: 860 });
  await page.goto(mainUrl);
  await page.getByRole('button', { name: '+ New Snippet' }).first().click();
  await page.locator('.snippet-editor').waitFor();
  return page;
}

const panel = (page) => page.getByRole('dialog', { name: 'Visual Inspect' });
const field = (page, label) => panel(page).getByLabel(label);

async function testSelector(page, url, selector) {
  await field(page, 'Website URL').fill(url);
  await field(page, 'CSS Selector').fill(selector);
  await panel(page).getByRole('button', { name: 'Test selector' }).click();
}

describe('Visual Inspect panel', () => {
  it('tests a selector on a live page, inserts its text as a chip that is saved and reopens the panel', async () => {
    const page = await openNewSnippet();
    await page.getByPlaceholder('e.g. //email').fill(KEYWORD);
    await page.getByPlaceholder('e.g. Formal Email').fill('Offer price');
    await page.getByRole('button', { name: 'Rich Text' }).click();
    await page.locator('.rich-text-content .ProseMirror').click();
    await page.keyboard.type('Price: ');
    await page.getByRole('button', { name: 'Inspect', exact: true }).click();
    await panel(page).waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('placeholder')), 'https://example.com');

    // The address without a scheme and a pasted console query are cleaned up before use.
    await testSelector(page, offerUrl.slice('https://'.length), "$('#total')");
    await panel(page).getByText('Inspected content', { exact: true }).waitFor();
    const content = panel(page).locator('.inspect-panel-content-text');
    assert.equal(await content.innerText(), '42.50 USD\n  incl. tax');
    assert.equal(await field(page, 'Website URL').inputValue(), offerUrl);
    assert.equal(await field(page, 'CSS Selector').inputValue(), '#total');
    await screenshot(page, 'inspect-panel-content.png');

    await panel(page).getByRole('button', { name: 'Insert inspected content' }).click();
    await panel(page).waitFor({ state: 'detached' });
    const chip = page.locator('.rich-text-content .inspect-chip');
    assert.equal(await chip.locator('.inspect-chip-label').textContent(), '42.50 USD\n  incl. tax');
    assert.equal(await chip.getAttribute('title'), `Click to edit: ${offerUrl} | #total`);
    await screenshot(page, 'inspect-chip.png');

    await page.locator('#snippet-save-btn').click();
    await page.getByText('Snippet created').waitFor();

    const library = await openLibrary(browser);
    const summary = (await library.command('get_snippet_summaries')).find((row) => row.keyword === KEYWORD);
    assert.ok(summary, 'the snippet is in the library');
    const stored = await library.command('get_snippet_detail', { uuid: summary.uuid });
    const span = /<span[^>]*data-type="inspect-variable"[^>]*>([^<]*)<\/span>/.exec(stored.snippet);
    assert.ok(span, `a chip is saved in ${stored.snippet}`);
    assert.equal(span[1], `#{inspect:${offerUrl}|#total}`);
    assert.ok(span[0].includes(`data-url="${offerUrl}"`), span[0]);
    assert.ok(span[0].includes('data-selector="#total"'), span[0]);
    assert.equal(await library.command('is_inspect_enabled'), true);
    await library.close();

    // Opened again from the list, the stored chip reopens the panel with its address and selector.
    await page.getByPlaceholder('Search snippets...').fill(KEYWORD);
    await page.locator(`tr[data-uuid="${summary.uuid}"]`).click();
    const reopened = page.locator('.rich-text-content .inspect-chip');
    assert.equal(await reopened.locator('.inspect-chip-label').textContent(), '42.50 USD\n  incl. tax');
    await reopened.click();
    await panel(page).waitFor();
    assert.equal(await field(page, 'Website URL').inputValue(), offerUrl);
    assert.equal(await field(page, 'CSS Selector').inputValue(), '#total');
    await screenshot(page, 'inspect-panel-reopened.png');
    await page.close();
  });

  it('shows the static-HTML tip when nothing matches, and fetched markup only as text', async () => {
    const page = await openNewSnippet();
    await page.getByRole('button', { name: 'Inspect', exact: true }).click();
    await testSelector(page, offerUrl, '#missing');
    const alert = panel(page).getByRole('alert');
    await alert.waitFor();
    const tip = /^\[Inspect: No matching element found\]\n+Tip: Tavrelo extracts content from static HTML/;
    assert.match(await alert.innerText(), tip);
    await screenshot(page, 'inspect-no-match.png');

    await testSelector(page, offerUrl, '#markup');
    const content = panel(page).locator('.inspect-panel-content-text');
    await content.waitFor();
    assert.equal(await content.innerText(), '<img src=x onerror="window.__injected=1"> & more');
    assert.equal(await panel(page).locator('img').count(), 0);
    assert.equal(await page.evaluate(() => window.__injected), undefined);
    await page.close();
  });
});
