// End-to-end checks of the support page in the main window against the fake ticket service
// (tests/fakes/ticket_service.mjs, the run's maker host): the request the page sends, the
// accepted ticket with and without an id, the refusals and a network failure.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { callCommand, recordToasts } from './in-page.mjs';
import { control, mainUrl, origin } from './program.mjs';
import { until } from './polling.mjs';

const ticketService = process.env.TAVRELO_FAKE_TICKET_URL;
if (!ticketService) throw new Error('TAVRELO_FAKE_TICKET_URL is not set; run tests/e2e/run.sh');

async function fake(path, body) {
  const response = await fetch(ticketService + path, body === undefined ? {} : { method: 'POST', body: JSON.stringify(body) });
  assert.ok(response.ok, `${path}: ${response.status}`);
  return response.json();
}
const queueAnswers = (...answers) => fake('/__control/queue', { answers });
const receivedTickets = () => fake('/__control/requests');

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});
beforeEach(async () => {
  await fake('/__control/reset', {});
});

async function openSupport() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 820 });
  await page.addInitScript(recordToasts);
  await page.goto(mainUrl);
  await page.locator('.nav-item', { hasText: 'Support' }).click();
  await page.locator('.main-content [data-page="support"]').waitFor();
  return page;
}

const toast = (page, text) => page.waitForFunction((wanted) => window.__toasts.includes(wanted), text);
const sendButton = (page) => page.locator('#support-submit-btn');

async function fillForm(page, { category, subject = 'Crash when saving', message = 'It crashes.' } = {}) {
  if (category) await page.locator('#support-category').selectOption(category);
  await page.locator('#support-subject').fill(subject);
  await page.locator('#support-message').fill(message);
}

// The message the WhatsApp link carries, decoded.
async function chatText(page) {
  const href = await page.getByRole('link', { name: 'Chat on WhatsApp' }).getAttribute('href');
  return new URL(href).searchParams.get('text');
}

describe('support page', () => {
  it('sends a valid ticket and shows its reference and the chat that continues it', async () => {
    const page = await openSupport();
    await queueAnswers({ status: 200, body: { success: true, id: '3f2b9c1e-57aa-4bb0-9c1d-0e7f7a5a1b2c' } });
    await fillForm(page, { category: 'billing', subject: '  Invoice is missing  ' });
    await screenshot(page, 'support-page-form.png');
    await sendButton(page).click();

    await page.locator('#support-ticket-id').waitFor();
    assert.equal(await page.locator('#support-ticket-id').textContent(), '#3F2B9C1E');
    await toast(page, 'Ticket submitted successfully!');
    const [ticket] = await receivedTickets();
    const version = (await page.evaluate(callCommand, ['plugin:app|version', {}])).answer;
    assert.equal(JSON.stringify(ticket.body), JSON.stringify({
      category: 'billing',
      subject: 'Invoice is missing',
      message: 'It crashes.',
      app_version: version,
    }));
    assert.match(ticket.headers['content-type'], /^application\/json/);
    assert.equal(ticket.headers.origin, origin);

    assert.equal(
      await chatText(page),
      [
        'Halo Tavrelo Support! 👋',
        '',
        'Saya baru mengirimkan tiket dukungan dengan ID: *#3F2B9C1E*',
        '',
        '📂 Kategori: 💳 Billing & License',
        '📝 Subjek: Invoice is missing',
        '',
        'Mohon bantu saya dengan masalah ini. Terima kasih! 🙏',
      ].join('\n'),
    );
    await screenshot(page, 'support-page-confirmation.png');

    // The chat and the demo page go to the default browser, never into a window of ours.
    const opened = (await control('opened')).length;
    const windows = browser.context.pages().length;
    const chatAddress = await page.getByRole('link', { name: 'Chat on WhatsApp' }).getAttribute('href');
    await page.getByRole('link', { name: 'Chat on WhatsApp' }).click();
    await page.getByRole('link', { name: 'https://tavrelo.app/demo/' }).click();
    await until(async () => (await control('opened')).length === opened + 2, 'both links were opened');
    assert.deepEqual((await control('opened')).slice(opened), [
      { kind: 'url', target: chatAddress },
      { kind: 'url', target: 'https://tavrelo.app/demo/' },
    ]);
    assert.equal(browser.context.pages().length, windows, 'no browsing window opened');

    await page.locator('#support-new-ticket-btn').click();
    assert.equal(await page.locator('#support-category').inputValue(), 'bug');
    assert.equal(await page.locator('#support-subject').inputValue(), '');
    assert.equal(await page.locator('#support-message').inputValue(), '');
    assert.equal(await sendButton(page).isDisabled(), true);
    await page.close();
  });

  it('shows no reference for an accepted ticket without an id, and Enter sends only a valid form', async () => {
    const page = await openSupport();
    await queueAnswers({ status: 200, body: { success: true } });
    await fillForm(page, { subject: '   ' });
    assert.equal(await sendButton(page).isDisabled(), true, 'a subject of spaces is no subject');
    await page.locator('#support-subject').press('Enter');
    await page.locator('#support-subject').fill('Sync stops');
    assert.equal(await sendButton(page).isDisabled(), false);
    await page.locator('#support-subject').press('Enter');

    await page.locator('.support-confirmation').waitFor();
    await toast(page, 'Ticket submitted successfully!');
    assert.equal(await page.locator('#support-ticket-id').count(), 0);
    const chat = await chatText(page);
    assert.ok(!chat.includes('ID'), chat);
    assert.ok(chat.includes('📝 Subjek: Sync stops'), chat);
    assert.equal((await receivedTickets()).length, 1, 'the Enter on the invalid form sent nothing');
    await page.close();
  });

  it('reports a refusal, a server error and a network failure, and keeps the form', async () => {
    const page = await openSupport();
    const cases = [
      [{ status: 200, body: { success: false, message: 'Subject is too vague' } }, 'Failed to submit ticket: Subject is too vague'],
      [{ status: 500 }, 'Failed to submit ticket: API error 500: Failed to submit ticket.'],
      [{ status: 200, raw: 'accepted' }, 'Failed to submit ticket: API error 200: Failed to submit ticket.'],
      [{ drop: true }, 'Failed to submit ticket: Failed to fetch'],
    ];
    await fillForm(page, { category: 'feature', subject: 'Dark mode', message: 'Please add it.' });
    for (const [answer, text] of cases) {
      await queueAnswers(answer);
      await sendButton(page).click();
      await toast(page, text);
      await until(async () => !(await sendButton(page).isDisabled()), 'the send button is enabled again');
      assert.equal(await page.locator('#support-subject').inputValue(), 'Dark mode');
      assert.equal(await page.locator('#support-category').inputValue(), 'feature');
    }
    assert.equal((await receivedTickets()).length, cases.length);
    await screenshot(page, 'support-page-failure.png');
    await page.close();
  });
});
