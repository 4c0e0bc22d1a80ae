// End-to-end checks of the settings page's AI & Models tab against the program and the fake model
// server: what is stored when, the catalogue online and offline, one-click downloads and smart
// shorthand. The data folder is shared with the other test files: every preference changed here
// is put back, and the fake is reset.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { fakeModelUrl, requests, reset, scriptReply, setModels } from './fake_model.mjs';
import { recordToasts } from './in-page.mjs';
import { control, mainUrl } from './program.mjs';
import { until } from './polling.mjs';
import { pageCommand as command } from './library.mjs';

const DEFAULT_SHORTHAND_MODEL = 'hf.co/quorvintalmeshadex/tavrelo-qwen-1.5b-gguf';
const TOUCHED_KEYS = ['ollama_url', 'text_model', 'embed_model', 'smart_shorthand_expansion_enabled', 'smart_shorthand_model'];
const MB = 1024 * 1024;
// A pull's byte progress, one mebibyte a line, with what the page shows for each line. Lines that
// arrive together show only the last; a thousand of them take long enough to be seen.
const PROGRESS_LINES = Array.from({ length: 1000 }, (_, index) => {
  const completed = (index + 1) * MB;
  return {
    line: `${JSON.stringify({ status: 'pulling abc', digest: 'sha256:abc', total: 1000 * MB, completed })}\n`,
    shown: `${Math.round((completed / (1000 * MB)) * 100)}% (${index + 1}/1000 MB)`,
  };
});

let browser;
let storedBefore;
before(async () => {
  browser = await launchBrowser();
  const page = await browser.context.newPage();
  await page.goto(mainUrl);
  storedBefore = Object.fromEntries(await Promise.all(TOUCHED_KEYS.map(async (key) => [key, await command(page, 'get_preference', { key })])));
  await page.close();
});
afterEach(() => reset());
after(async () => {
  const page = await browser.context.newPage();
  await page.goto(mainUrl);
  for (const key of TOUCHED_KEYS) await command(page, 'set_preference', { key, value: storedBefore[key] ?? '' });
  await command(page, 'set_preference', { key: 'ollama_url', value: fakeModelUrl });
  await command(page, 'ollama_refresh_models');
  await page.close();
  await browser?.close();
});

const stored = (page, key) => command(page, 'get_preference', { key });
const store = (page, key, value) => command(page, 'set_preference', { key, value });

// Every text a download status line showed, kept in window.__statuses (an init script): progress
// lines replace each other faster than a test can look.
function recordStatuses() {
  window.__statuses = [];
  new MutationObserver(() => {
    for (const line of document.querySelectorAll('[data-testid$="download-status"]')) {
      if (window.__statuses.at(-1) !== line.textContent) window.__statuses.push(line.textContent);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// The fake lists `models`, and the program's model cache holds them: what the page sees.
async function installed(page, models) {
  await setModels(models);
  await command(page, 'ollama_refresh_models');
}

// The main window on the AI tab, with its values read; `prepare` runs on the page first.
async function openAiTab({ prepare } = {}) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 800 });
  await page.addInitScript(recordToasts);
  await page.addInitScript(recordStatuses);
  await page.goto(mainUrl);
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  if (prepare) await prepare(page);
  await page.reload();
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  await page.locator('.nav-item', { hasText: /Settings|Pengaturan/ }).click();
  await page.getByRole('tab', { name: 'AI & Models', exact: true }).click();
  await page.getByTestId('text-model').waitFor();
  return page;
}

const textModelField = (page) => page.getByTestId('text-model').locator('input');
const embedModelField = (page) => page.getByTestId('embed-model').locator('input');
const catalogRow = (page, tag) => page.locator(`[data-tag="${tag}"]`);

async function openCatalog(page, tab) {
  await page.getByTestId('model-catalog').locator('summary').click();
  if (tab) await page.getByRole('tab', { name: new RegExp(`^${tab} \\(`) }).click();
}

const screenshot = (page, name) => saveScreenshot(page, `ai-settings-${name}.png`, { fullPage: true });

async function storedBecomes(page, key, value) {
  await until(async () => (await stored(page, key)) === value, `${key} stored as ${JSON.stringify(value)}`);
}

describe('AI & Models settings', () => {
  it('proposes installed models when none is stored, and stores them only on Save', async () => {
    const page = await openAiTab({
      prepare: async (page) => {
        await installed(page, ['nomic-embed-text', 'llama3.2:3b']);
        await store(page, 'text_model', '');
        await store(page, 'embed_model', '');
      },
    });
    await until(async () => (await textModelField(page).inputValue()) === 'llama3.2:3b', 'the proposed conversation model');
    assert.equal(await embedModelField(page).inputValue(), 'nomic-embed-text');
    assert.equal(await stored(page, 'text_model'), '');
    assert.equal(await stored(page, 'embed_model'), '');

    await page.getByTestId('settings-save').click();
    await until(async () => (await page.evaluate(() => window.__toasts)).includes('Settings saved'), 'the saved toast');
    assert.equal(await stored(page, 'text_model'), 'llama3.2:3b');
    assert.equal(await stored(page, 'embed_model'), 'nomic-embed-text');
    await screenshot(page, 'online');
    await page.close();
  });

  it('stores a chosen conversation model at once, the embedding model and the address only on Save', async () => {
    const page = await openAiTab({
      prepare: async (page) => {
        await installed(page, ['llama3.2:3b', 'phi3:mini', 'nomic-embed-text', 'bge-m3']);
        await store(page, 'text_model', 'llama3.2:3b');
        await store(page, 'embed_model', 'nomic-embed-text');
      },
    });
    const writes = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/ipc/set_preference')) writes.push(request.postDataJSON().key);
    });
    await page.getByTestId('embed-model').getByRole('button', { name: 'bge-m3' }).click();
    const deadAddress = 'http://127.0.0.1:9';
    await page.getByTestId('ollama-url').fill(deadAddress);
    await page.getByTestId('text-model').getByRole('button', { name: 'phi3:mini' }).click();
    await storedBecomes(page, 'text_model', 'phi3:mini');
    // The conversation model went out alone: the embedding model and the address wait for Save.
    assert.deepEqual(writes, ['text_model']);
    assert.equal(await stored(page, 'embed_model'), 'nomic-embed-text');
    assert.equal(await stored(page, 'ollama_url'), fakeModelUrl);

    await page.getByTestId('settings-save').click();
    // Save writes the address first and the embedding model after it.
    await storedBecomes(page, 'embed_model', 'bge-m3');
    assert.equal(await stored(page, 'ollama_url'), deadAddress);
    await store(page, 'ollama_url', fakeModelUrl);
    await page.close();
  });

  it('never warns that a cloud model is not detected, but does for an unknown local one', async () => {
    const page = await openAiTab({ prepare: (page) => installed(page, ['llama3.2:3b']) });
    const warning = page.getByTestId('text-model-not-detected');
    for (const [typed, warns] of [
      ['gemma4:31b-cloud', false],
      ['kimi-k2:1t-cloud', false],
      ['mistral:7b', true],
      ['llama3.2', false],
    ]) {
      await textModelField(page).fill(typed);
      await until(async () => (await warning.count()) === (warns ? 1 : 0), `${typed}: warning shown ${warns}`);
      if (warns) assert.equal(await warning.innerText(), '⚠️ Model not detected');
    }
    await page.close();
  });

  it('offline, shows the installer and disables every install button', async () => {
    const page = await openAiTab({ prepare: (page) => store(page, 'ollama_url', 'http://127.0.0.1:9') });
    try {
      await openCatalog(page);
      const installer = page.getByTestId('engine-installer');
      await installer.waitFor();
      assert.match(await installer.innerText(), /⚠️ Ollama Engine Belum Berjalan \/ Terpasang/);
      assert.equal(await page.getByTestId('ollama-status').innerText(), 'Disconnected');
      for (const tab of ['Embedding', 'Text Generation', 'Rekomendasi Paper', 'Smart Shorthand']) {
        await page.getByRole('tab', { name: new RegExp(`^${tab} \\(`) }).click();
        const buttons = page.getByTestId('install-button');
        assert.ok((await buttons.count()) > 0, tab);
        for (const button of await buttons.all()) assert.equal(await button.isDisabled(), true, `${tab}: ${await button.innerText()}`);
      }
      assert.equal(await page.getByRole('button', { name: '⬇️ Unduh Model' }).isDisabled(), true);
      await screenshot(page, 'offline');
    } finally {
      await store(page, 'ollama_url', fakeModelUrl);
      await page.close();
    }
  });

  it('downloads a catalogue row with its progress, then shows it installed and records it', async () => {
    const page = await openAiTab({
      prepare: async (page) => {
        await installed(page, ['nomic-embed-text']);
        // The server lists the model once the pull ended; the program's cached list does not yet.
        await setModels(['nomic-embed-text', 'llama3.2:3b']);
        await scriptReply('/api/pull', {
          chunks: ['{"status":"pulling manifest"}\n', ...PROGRESS_LINES.map(({ line }) => line), '{"status":"success"}\n'],
        });
      },
    });
    await openCatalog(page, 'Text Generation');
    const row = catalogRow(page, 'llama3.2:3b');
    assert.equal(await row.getByTestId('install-state').innerText(), 'Belum terpasang');
    await row.getByRole('button', { name: '⬇️ Pasang (1-Click)' }).click();
    await until(async () => (await row.getByTestId('install-state').innerText()) === '✓ Terpasang', 'the row installed');

    const statuses = await page.evaluate(() => window.__statuses);
    const counted = statuses.filter((status) => status.endsWith(' MB)'));
    assert.ok(counted.length > 0, statuses.join(' | '));
    const expected = PROGRESS_LINES.map(({ shown }) => shown);
    for (const status of counted) assert.ok(expected.includes(status), `${status} among ${expected.join(', ')}`);
    assert.equal(statuses.at(-1), 'Pengunduhan selesai (100%)');
    assert.deepEqual(
      await page.evaluate(() => [localStorage.getItem('tavrelo_model_version'), localStorage.getItem('tavrelo_model_sha')]),
      ['v1.1', 'llama3.2:3b'],
    );
    assert.deepEqual((await requests('/api/pull')).map((request) => request.json), [{ name: 'llama3.2:3b', stream: true }]);
    await storedBecomes(page, 'text_model', 'llama3.2:3b');
    await row.scrollIntoViewIfNeeded();
    await screenshot(page, 'catalog');
    await page.close();
  });

  it('reports success when a failed pull left the model installed', async () => {
    const tag = 'phi3:mini';
    const page = await openAiTab({
      prepare: async (page) => {
        await installed(page, ['llama3.2:3b']);
        await scriptReply('/api/pull', {
          chunks: [JSON.stringify({ status: 'pulling abc', total: 100 * MB, completed: 10 * MB }) + '\n'],
          drop_after_chunks: true,
        });
      },
    });
    // The model arrives while the download runs, and the list the program cached has aged.
    await page.route('**/ipc/pull_ollama_model', async (route) => {
      await setModels(['llama3.2:3b', tag]);
      await control('advance-clock', { ms: 31_000 });
      await route.continue();
    });
    await openCatalog(page, 'Text Generation');
    const row = catalogRow(page, tag);
    await row.getByRole('button', { name: '⬇️ Pasang (1-Click)' }).click();
    await until(async () => (await row.getByTestId('install-state').innerText()) === '✓ Terpasang', 'the row installed');
    assert.equal(await page.getByTestId('catalog-download-error').count(), 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('tavrelo_model_sha')), tag);
    await page.close();
  });

  it('removes older versions of the shorthand model after a download, never the default one', async () => {
    const older = 'hf.co/someone/tavrelo-qwen-0.5b-gguf';
    const newer = 'hf.co/quorvintalmeshadex/tavrelo-qwen-2b-gguf';
    const page = await openAiTab({
      prepare: async (page) => {
        await installed(page, ['llama3.2:3b']);
        await setModels(['llama3.2:3b', older, DEFAULT_SHORTHAND_MODEL]);
      },
    });
    await openCatalog(page);
    await page.getByTestId('custom-model').fill(newer);
    await page.getByRole('button', { name: '⬇️ Unduh Model' }).click();
    await until(async () => (await requests('/api/delete')).length === 1, 'one deletion');
    assert.deepEqual((await requests('/api/delete')).map((request) => request.json), [{ name: older }]);
    assert.deepEqual((await requests('/api/pull')).map((request) => request.json.name), [newer]);
    await page.close();
  });

  it('switched off, smart shorthand stores "false" and unloads its model', async () => {
    const page = await openAiTab({
      prepare: async (page) => {
        await store(page, 'smart_shorthand_expansion_enabled', 'true');
        await store(page, 'smart_shorthand_model', '');
      },
    });
    const toggle = page.getByTestId('switch-smart-shorthand');
    await until(async () => (await toggle.getAttribute('aria-pressed')) === 'true', 'the switch on');
    await toggle.click();
    await storedBecomes(page, 'smart_shorthand_expansion_enabled', 'false');
    await until(async () => (await requests('/api/generate')).length === 1, 'the unload request');
    assert.deepEqual((await requests('/api/generate'))[0].json, { model: DEFAULT_SHORTHAND_MODEL, keep_alive: 0 });
    await page.close();
  });
});
