// End-to-end checks of the search page in the main window: hybrid search against the fake model
// server, result cards, the offline line, the model download state, the stored last search, the
// blur toggle and opening a result in the snippet editor. The library is shared with the other
// test files, so the snippets here carry keywords of their own.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, afterEach, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { recordToasts } from './in-page.mjs';
import { openLibrary } from './library.mjs';
import { delayReplies, requests, reset, setMissingModel } from './fake_model.mjs';
import { until } from './polling.mjs';
import { mainUrl } from './program.mjs';

const RUN = Date.now().toString(36);
const keyword = `srch${RUN}`;

let browser;
let library;
let found;
before(async () => {
  browser = await launchBrowser();
  library = await openLibrary(browser);
  found = await library.command('add_snippet', {
    keyword,
    snippetText: 'Opening hours are nine to five on weekdays.',
    name: `Hours ${RUN}`,
    description: '',
    aiGenerated: true,
  });
  await library.command('add_snippet', {
    keyword: `${keyword}x`,
    snippetText: 'Closed on public holidays.',
    name: '',
    description: '',
    aiGenerated: false,
  });
});
after(async () => {
  for (const uuid of [found?.uuid, ...(await matching()).map((snippet) => snippet.uuid)]) {
    if (uuid) await library.command('delete_snippet_cmd', { uuid }).catch(() => {});
  }
  await library?.close();
  await browser?.close();
});
afterEach(() => reset());

async function matching() {
  return (await library.command('get_snippet_summaries')).filter((snippet) => snippet.keyword.startsWith(keyword));
}

// The main window on the search page, with the commands its page sends.
async function openSearch() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 760 });
  await page.addInitScript(recordToasts);
  const commands = [];
  page.on('request', (request) => {
    const { pathname } = new URL(request.url());
    if (pathname.startsWith('/ipc/')) commands.push(decodeURIComponent(pathname.slice('/ipc/'.length)));
  });
  await page.goto(mainUrl);
  await showSearch(page);
  return { page, commands };
}

async function showSearch(page) {
  await page.locator('.nav-item', { hasText: 'Smart Search' }).click();
  await page.locator('.main-content [data-page="search"]').waitFor();
}

async function reload(page) {
  await page.reload();
  await showSearch(page);
}

const input = (page) => page.locator('#semantic-search-input');
const cards = (page) => page.locator('.search-result-card');
const searchesSent = (commands) => commands.filter((command) => command === 'hybrid_search').length;
// The embedding requests the page's searches made (the background worker sends others).
const queryEmbeds = async (query) =>
  (await requests('/api/embed')).filter((request) => JSON.stringify(request.json?.input) === JSON.stringify([query]));

// Keyword matching alone: other files' snippets share the library, and by the fake's vectors enough
// of them can rank above this file's to push its cards out of the page's results.
async function withModelServerOffline(run) {
  const url = await library.command('get_preference', { key: 'ollama_url' });
  await library.command('set_preference', { key: 'ollama_url', value: 'http://127.0.0.1:9' });
  try {
    return await run();
  } finally {
    await library.command('set_preference', { key: 'ollama_url', value: url });
  }
}

async function search(page, query) {
  await input(page).fill(query);
  await input(page).press('Enter');
  await cards(page).first().waitFor();
}

describe('search page', () => {
  it('shows numbered cards with keyword, name, AI mark and relevance, and keeps them across visits', async () => {
    const { page, commands } = await openSearch();
    assert.equal(await page.locator('.search-empty-title').textContent(), 'Smart Search');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'semantic-search-input');
    await search(page, keyword);
    assert.equal((await queryEmbeds(keyword)).length, 1);

    // Other files' snippets share the library, and the fake's vectors may rank one of them higher.
    assert.equal(await cards(page).first().locator('.search-result-position').textContent(), '1');
    const first = cards(page).filter({
      has: page.locator('.search-result-keyword', { hasText: new RegExp(`^${keyword}$`) }),
    });
    assert.match(await first.locator('.search-result-position').textContent(), /^\d+$/);
    assert.equal(await first.locator('.search-result-keyword').textContent(), keyword);
    assert.equal(await first.locator('.search-result-name').textContent(), `Hours ${RUN}`);
    assert.equal(await first.locator('.search-result-ai').textContent(), '🤖 AI');
    assert.equal(await first.locator('.search-result-relevance-label').textContent(), 'Relevance');
    assert.match(await first.locator('.search-result-score').textContent(), /^\d+%$/);
    const untitled = cards(page).filter({ hasText: `${keyword}x` });
    assert.equal(await untitled.locator('.search-result-name').textContent(), 'Untitled');
    assert.equal(await untitled.locator('.search-result-ai').count(), 0);
    await screenshot(page, 'search-page.png');
    const shownKeywords = await cards(page).locator('.search-result-keyword').allTextContents();

    await page.locator('.nav-item', { hasText: 'Snippets' }).click();
    await page.locator('.main-content [data-page="snippets"]').waitFor();
    await page.locator('.nav-item', { hasText: 'Smart Search' }).click();
    await cards(page).first().waitFor();
    assert.equal(await input(page).inputValue(), keyword);
    assert.deepEqual(await cards(page).locator('.search-result-keyword').allTextContents(), shownKeywords);
    assert.equal(searchesSent(commands), 1);
    assert.equal((await queryEmbeds(keyword)).length, 1);
    await page.close();
  });

  it('warns while the model server is offline and still finds keyword matches', async () => {
    const { page } = await openSearch();
    await withModelServerOffline(async () => {
      await reload(page);
      const warning = page.locator('.search-offline');
      await warning.waitFor();
      assert.equal(
        await warning.textContent(),
        '⚠️ Ollama offline — Semantic search disabled. Only keyword matching is available.',
      );
      await search(page, keyword);
      assert.equal(await cards(page).first().locator('.search-result-keyword').textContent(), keyword);
      await screenshot(page, 'search-page-offline.png');
    });
    await page.close();
  });

  it('shows "Pulling Model..." while the missing embedding model is downloaded', async () => {
    const { page } = await openSearch();
    await setMissingModel('');
    await delayReplies('/api/pull', 1500);
    await input(page).fill(keyword);
    await page.locator('.search-button').click();
    await until(async () => (await page.locator('.search-button').textContent()) === ' Pulling Model...', 'the pulling state');
    assert.equal(await page.locator('.search-button').isDisabled(), true);
    await screenshot(page, 'search-page-pulling.png');
    await cards(page).first().waitFor();
    assert.equal(await page.locator('.search-button').textContent(), 'Search');
    assert.equal((await requests('/api/pull')).length, 1);
    assert.equal((await queryEmbeds(keyword)).length, 2);
    await page.close();
  });

  it('keeps a blurred preview blurred after a reload', async () => withModelServerOffline(async () => {
    const { page } = await openSearch();
    await search(page, keyword);
    const card = () => cards(page).filter({ hasText: `Hours ${RUN}` });
    const toggle = () => card().locator('.search-result-blur');
    assert.equal(await toggle().getAttribute('title'), 'Blur content (hide for screen-share)');
    await toggle().click();
    await until(async () => (await toggle().getAttribute('title')) === 'Unblur content', 'the card to be blurred');
    // The preview hides only while blurring is on at all.
    const hiddenPreviews = (await library.command('is_blur_enabled')) ? 1 : 0;
    assert.equal(await card().locator('.search-result-preview.blurred').count(), hiddenPreviews);

    await reload(page);
    await search(page, keyword);
    assert.equal(await toggle().getAttribute('title'), 'Unblur content');
    assert.equal(await card().locator('.search-result-preview.blurred').count(), hiddenPreviews);
    await toggle().click();
    await until(async () => (await toggle().getAttribute('title')) !== 'Unblur content', 'the card to be shown');
    await page.close();
  }));

  it('opens a clicked card in the snippet editor and records the opening', async () => withModelServerOffline(async () => {
    const { page } = await openSearch();
    await search(page, keyword);
    const recorded = page.waitForRequest((request) => request.url().endsWith('/ipc/record_ui_analytics_event'));
    await cards(page).filter({ hasText: `Hours ${RUN}` }).click();
    const event = JSON.parse((await recorded).postData()).event;
    assert.equal(event.feature, 'vozuvivavi');
    assert.equal(event.action, 'search_result_opened');
    assert.equal(event.surface, 'main_window');
    assert.equal(event.character_count, 'Opening hours are nine to five on weekdays.'.length);
    assert.equal(event.quantity, 1);
    // The page hashes the uuid as the program's opaque_source_id does.
    assert.equal(event.source_id, `snippet:${createHash('sha256').update(found.uuid).digest('hex')}`);
    await page.locator('.main-content [data-page="snippets"] .snippet-editor').waitFor();
    await page.close();
  }));
});
