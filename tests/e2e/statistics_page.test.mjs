// End-to-end checks of the statistics page against the real program: a first installation's
// empty statistics, a keyword expanded three times in a simulated application, opening its
// snippet from the page, the range selector, which reloads the range's breakdown only, and the
// vault's tab once accounts exist and codes were used.
// The counts must start from nothing, so the file runs its own program on a fresh data folder.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { callCommand, recordToasts } from './in-page.mjs';
import { startOwnProgram } from './own_program.mjs';
import { until } from './polling.mjs';

const KEYWORD = 'sttx';
const EXPANSION = 'Statistics rock';
const STATE_COMMANDS = [
  'get_usage_summary',
  'get_weekly_chart_data',
  'get_top_snippets',
  'get_peak_hour',
  'get_comprehensive_stats',
  'get_recent_activity',
  'get_gamification_state',
  'get_heatmap_data',
  'get_snippet_stats',
  'get_achievement_progress',
];

let program;
let browser;

before(async () => {
  program = await startOwnProgram('statistics');
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

const screenshot = (page, name) => saveScreenshot(page, name, { fullPage: true });

// The main window on the statistics page, with the commands the page sends from now on.
async function openStatistics() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.addInitScript(recordToasts);
  const commands = [];
  page.on('request', (request) => {
    const { pathname } = new URL(request.url());
    if (pathname.startsWith('/ipc/')) commands.push(decodeURIComponent(pathname.slice('/ipc/'.length)));
  });
  await page.goto(program.mainUrl);
  await page.locator('.nav-item', { hasText: 'Statistics' }).click();
  await page.locator('[data-page="statistics"] .stats-toolbar').waitFor();
  return { page, commands };
}

async function command(page, name, args = {}) {
  return page.evaluate(callCommand, [name, args]);
}

const cardValue = (page, label) =>
  page.locator('.stats-card', { has: page.locator('.stats-card-label', { hasText: label }) }).locator('.stats-card-value');

async function showTab(page, name) {
  await page.getByRole('tab', { name, exact: true }).click();
  await page.locator('.stats-tab.active', { hasText: name }).waitFor();
}

// What a tab must show for a command of its own: the command's error text when it fails.
async function expectOwnError(page, name, args, shown) {
  const { status, answer } = await command(page, name, args);
  if (status === 200) return;
  await page.getByText(shown(answer), { exact: true }).waitFor();
}

describe('statistics page', () => {
  it('on a first installation shows no flow score and no activity, and the feature tabs their own state', async () => {
    const { page } = await openStatistics();
    assert.equal(await cardValue(page, 'Flow Score').textContent(), '—');
    assert.equal(await cardValue(page, 'Total Actions').textContent(), '0');
    await page.getByText('No activity in this range', { exact: true }).waitFor();
    assert.equal(await page.locator('.stats-achievement').count(), 6);
    await screenshot(page, 'statistics-overview-fresh.png');

    await showTab(page, 'Tavrelo & Clipboard');
    assert.equal(await cardValue(page, 'Total Triggered').textContent(), '0');
    assert.equal(await cardValue(page, 'Peak Hour').textContent(), '—');
    assert.equal(await page.getByText('No usage data yet. Trigger some snippets to see your stats!').count(), 2);
    await page.locator('.stats-weekly-chart .recharts-surface').waitFor();
    await screenshot(page, 'statistics-usage-fresh.png');

    await showTab(page, 'Vault');
    await expectOwnError(page, 'mfa_get_statistics', { range: 'days30' }, (error) =>
      error === 'Vault is locked' ? 'Vault statistics are locked' : `Error: ${error}`,
    );
    await screenshot(page, 'statistics-vault.png');
    await showTab(page, 'Audio');
    await page.getByText('No Voice & Speech Activity Yet', { exact: true }).waitFor();
    await screenshot(page, 'statistics-audio.png');
    await showTab(page, 'Tasks');
    await expectOwnError(page, 'get_task_productivity_stats', { range: 'days30' }, (error) => `Failed to load task statistics. ${error}`);
    await screenshot(page, 'statistics-tasks.png');
    await showTab(page, 'Pomodoro');
    await page.getByText('No Focus Sessions Yet', { exact: true }).waitFor();
    await screenshot(page, 'statistics-pomodoro.png');
    await showTab(page, 'Digital Tracker');
    await page.locator('[data-view="DigitalTrackerPanel"]').waitFor();
    // A fresh installation has no model server; the frame says so. The page adds no toast of its own.
    const toasts = await page.evaluate(() => window.__toasts);
    assert.deepEqual(toasts.filter((text) => !text.startsWith('⚠️ Ollama is not installed.')), []);
    await page.close();
  });

  it('shows dictated speech on the Audio tab, and its error with a retry when the statistics fail', async (t) => {
    const now = Date.now();
    const database = join(program.dataDir, 'tavrelo.db');
    execFileSync('sqlite3', [
      database,
      'INSERT INTO speech_history (entry_type, transcription_text, result_text, duration_ms, word_count, wpm, ' +
        `category, timestamp, saved) VALUES ('dictation', 'a', 'a', 90000, 150, 100, 'Email', ${now - 60000}, 0), ` +
        `('dictation', 'b', 'b', 30000, 50, 100, 'Chat', ${now - 30000}, 0)`,
    ]);
    // The later tests count from an empty history.
    t.after(() => execFileSync('sqlite3', [database, 'DELETE FROM speech_history']));
    const { page } = await openStatistics();
    await showTab(page, 'Audio');
    assert.equal(await cardValue(page, 'Words Dictated').textContent(), '200');
    assert.equal(await cardValue(page, 'Total Dictation Time').textContent(), '2m');
    assert.equal(await cardValue(page, 'Avg Dictation Speed').textContent(), '100 WPM');
    await screenshot(page, 'statistics-audio-dictated.png');

    await page.route('**/ipc/speech_get_statistics', (route) =>
      route.fulfill({ status: 500, contentType: 'application/json', body: '"database is locked"' }),
    );
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.locator('.stats-error').getByText('database is locked', { exact: true }).waitFor();
    await screenshot(page, 'statistics-audio-error.png');
    await page.unroute('**/ipc/speech_get_statistics');
    await page.locator('.stats-error').getByRole('button', { name: 'Retry' }).click();
    await cardValue(page, 'Words Dictated').waitFor();
    assert.equal(await cardValue(page, 'Words Dictated').textContent(), '200');
    await page.close();
  });

  it('counts a keyword typed three times, and opens its snippet from the top row', async () => {
    const library = await browser.context.newPage();
    await library.goto(program.mainUrl);
    const added = await command(library, 'add_snippet', {
      keyword: KEYWORD,
      snippetText: EXPANSION,
      name: 'Stats demo',
      description: '',
      aiGenerated: false,
    });
    assert.equal(added.status, 200, JSON.stringify(added.answer));
    await library.close();

    await program.control('create-app', { exe: 'notepad.exe' });
    const notepadText = async () => (await program.control('app-text', { exe: 'notepad.exe' })).text;
    for (let time = 1; time <= 3; time += 1) {
      // Typed at a person's pace; each expansion ends before the next keyword starts.
      await program.control('type', { text: `${KEYWORD} `, perKeyMs: 25 });
      await until(
        async () => (await notepadText()) === `${EXPANSION} `.repeat(time),
        async () => `expansion ${time} is done (notepad has ${JSON.stringify(await notepadText())})`,
      );
    }
    // The usage writer commits on its own connection: the page reads what is stored when it opens.
    const { page } = await openStatistics();
    await until(async () => (await command(page, 'get_usage_summary')).answer?.total_triggers === 3, 'three expansions are stored');
    await page.reload();
    await page.locator('.nav-item', { hasText: 'Statistics' }).click();
    await page.locator('[data-page="statistics"] .stats-toolbar').waitFor();
    await showTab(page, 'Tavrelo & Clipboard');
    assert.equal(await cardValue(page, 'Total Triggered').textContent(), '3');
    const top = page.locator('.stats-top .stats-row').first();
    assert.equal(await top.locator('.stats-keyword').textContent(), KEYWORD);
    assert.equal(await top.locator('.stats-row-count').textContent(), '3x');
    assert.equal(await top.locator('.stats-row-percent').textContent(), '100%');
    assert.equal(await page.locator('.stats-recent .stats-row-age').first().textContent(), 'Just now');
    await screenshot(page, 'statistics-usage-three.png');

    await top.click();
    await page.locator('.main-content [data-page="snippets"] .snippet-editor').waitFor();
    assert.equal(await page.locator('#snippet-keyword-input').inputValue(), KEYWORD);
    await page.close();
  });

  it('reloads only the breakdown when the range changes', async () => {
    const { page, commands } = await openStatistics();
    await until(() => commands.includes('get_statistics_breakdown'), 'the first breakdown is asked for');
    await until(() => STATE_COMMANDS.every((name) => commands.includes(name)), 'the state is loaded');
    const before = commands.length;
    for (const button of ['7D', '90D', '1Y', 'All', '30D']) {
      await page.getByRole('button', { name: button, exact: true }).click();
      await page.locator('.stats-range.active', { hasText: button }).waitFor();
    }
    const since = () => commands.slice(before);
    await until(() => since().filter((name) => name === 'get_statistics_breakdown').length === 5, 'five breakdowns are asked for');
    // The frame keeps polling its own commands meanwhile; none of the page's state is read again.
    assert.deepEqual(since().filter((name) => STATE_COMMANDS.includes(name)), []);
    await page.locator('.stats-section-kicker', { hasText: '30 days' }).waitFor();
    await page.close();
  });

  it('shows the vault accounts and ranks their code uses once the vault is open', async () => {
    const vault = await browser.context.newPage();
    await vault.goto(program.mainUrl);
    const answered = async (name, args) => {
      const { status, answer } = await command(vault, name, args);
      assert.equal(status, 200, `${name}: ${JSON.stringify(answer)}`);
      return answer;
    };
    await answered('vault_set_pin', { pin: '2468' });
    const bank = await answered('vault_add_account', {
      request: {
        alias: 'bank',
        issuer: 'Bank',
        account_name: 'me@bank.example',
        cipher_type: 1,
        uri_match_type: 0,
        reprompt: 0,
        is_favorite: true,
        payload: { password: 'Pa55-word', totp_secret: 'JBSWY3DPEHPK3PXP' },
      },
    });
    const github = await answered('mfa_add_account', {
      request: { alias: 'github', issuer: 'GitHub', account_name: 'me@github.example', secret_key: 'JBSWY3DPEHPK3PXP' },
    });
    // One code a second at most: the program's clock moves on between the uses.
    for (const uuid of [github.uuid, bank.uuid, github.uuid]) {
      await program.control('advance-clock', { ms: 1100 });
      assert.match(await answered('mfa_generate_code', { uuid }), /^\d{6}$/);
    }
    await vault.close();

    const { page } = await openStatistics();
    await showTab(page, 'Vault');
    await page.locator('.stats-vault').waitFor();
    assert.equal(await cardValue(page, 'Total accounts').textContent(), '2');
    assert.equal(await cardValue(page, 'Favorite accounts').textContent(), '1');
    assert.equal(await cardValue(page, 'Password + MFA').textContent(), '1');
    assert.equal(await cardValue(page, 'MFA only').textContent(), '1');
    assert.equal(await cardValue(page, 'MFA triggers').textContent(), '3');
    const rows = page.locator('.stats-ranking li');
    assert.equal(await rows.count(), 2);
    assert.equal(await rows.nth(0).locator('.stats-ranking-name').textContent(), 'me@github.example (GitHub)');
    assert.equal(await rows.nth(0).locator('.stats-ranking-count').textContent(), '2');
    assert.equal(await rows.nth(1).locator('.stats-ranking-name').textContent(), 'me@bank.example (Bank)');
    assert.equal(await rows.nth(1).locator('.stats-ranking-count').textContent(), '1');
    await screenshot(page, 'statistics-vault-open.png');
    // Locking the vault from elsewhere locks the tab at once.
    await command(page, 'vault_lock');
    await page.getByText('Vault statistics are locked', { exact: true }).waitFor();
    await page.close();
  });
});
