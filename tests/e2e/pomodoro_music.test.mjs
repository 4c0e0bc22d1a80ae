// End-to-end checks of the pomodoro page's background music: an ambient preset and a search
// result played by YouTube's player (a fake here) inside a sandboxed frame, a typed YouTube
// address titled through oEmbed (a fake), a browsed local file, and a typed path outside the
// media route's folders.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { until } from './polling.mjs';
import { mainUrl } from './program.mjs';

// Stands in for YouTube's player script inside the frame: reports what it was asked to play and
// whether the frame could reach the program's command route.
const FAKE_PLAYER_SCRIPT = `
(function () {
  function tellTest(message) { message.source = 'fake-youtube'; window.parent.postMessage(message, '*'); }
  fetch('/ipc/get_preference', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{"key":"theme"}' })
    .then(function (response) { tellTest({ probe: response.status }); }, function () { tellTest({ probe: 'blocked' }); });
  window.YT = {
    Player: function (element, options) {
      var time = 0;
      var events = options.events;
      tellTest({ videoId: options.videoId, loop: options.playerVars.loop, origin: String(window.origin) });
      this.playVideo = function () { events.onStateChange({ data: 1 }); };
      this.pauseVideo = function () { events.onStateChange({ data: 2 }); };
      this.getDuration = function () { return 185; };
      this.getCurrentTime = function () { return time; };
      this.seekTo = function (seconds) { time = seconds; };
      this.setVolume = function (volume) { tellTest({ volume: volume }); };
      this.setPlaybackRate = function () {};
      this.destroy = function () {};
      setTimeout(function () { events.onReady({}); }, 20);
    },
  };
  window.onYouTubeIframeAPIReady();
})();`;

// A second of silence as a WAV file.
function silentWav() {
  const rate = 8000;
  const data = Buffer.alloc(rate);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate, 28);
  header.writeUInt16LE(1, 32);
  header.writeUInt16LE(8, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data.fill(128)]);
}

let browser;
const oembedAsked = [];
before(async () => {
  // A sandboxed frame in a process of its own would fetch the player script before the routes
  // below reach that process (seen on a busy machine): the frame stays in the page's process.
  browser = await launchBrowser({
    extraFlags: ['--autoplay-policy=no-user-gesture-required', '--disable-features=IsolateSandboxedIframes'],
  });
  await browser.context.route('https://www.youtube.com/iframe_api', (route) =>
    route.fulfill({ contentType: 'text/javascript', body: FAKE_PLAYER_SCRIPT }),
  );
  await browser.context.route('https://www.youtube.com/oembed?**', (route) => {
    oembedAsked.push(new URL(route.request().url()).searchParams.get('url'));
    return route.fulfill({ contentType: 'application/json', body: JSON.stringify({ title: '  Looked-up title  ' }) });
  });
  await browser.context.route('https://i.ytimg.com/**', (route) => route.fulfill({ status: 404, body: '' }));
});
after(async () => {
  await browser?.close();
});

const screenshot = (page, name) => saveScreenshot(page, name, { fullPage: true });

async function openPomodoro() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 1100 });
  await page.goto(mainUrl);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.evaluate(() => {
    window.fakeYouTube = [];
    window.addEventListener('message', (event) => {
      if (event.data?.source === 'fake-youtube') window.fakeYouTube.push(event.data);
    });
  });
  await page.locator('.nav-item', { hasText: 'Pomodoro' }).first().click();
  await page.locator('.main-content [data-page="pomodoro"]').waitFor();
  return page;
}

const bar = (page) => page.getByRole('region', { name: 'Background music' });
const title = (page) => bar(page).locator('.pomo-music-title').textContent();
const meta = (page) => bar(page).locator('.pomo-music-meta').textContent();
const fakeReports = (page) => page.evaluate(() => window.fakeYouTube);
// The player frame loads two scripts before it plays: on a busy machine that can take a while.
const playing = (page) => bar(page).getByRole('button', { name: 'Pause music' }).waitFor({ timeout: 20_000 });

describe('pomodoro music', () => {
  it('plays an ambient preset in the sandboxed player frame, which cannot reach the program', async () => {
    const page = await openPomodoro();
    assert.equal(await title(page), 'No background music selected');
    await bar(page).getByRole('button', { name: 'Ambient Presets' }).click();
    assert.equal(await bar(page).locator('h4').textContent(), '✨ Curated Background Ambiance');
    await bar(page).getByRole('button', { name: /^Lofi/ }).click();
    await playing(page);
    assert.equal(await title(page), 'Lofi Girl — Beats to relax/study to');
    assert.equal(await meta(page), 'YOUTUBE • 1x');
    await until(async () => (await bar(page).locator('.pomo-music-scrubber').textContent()).endsWith('03:05'), 'the duration');

    const frame = page.locator('#pomodoro-yt-player-container iframe');
    assert.equal(await frame.getAttribute('sandbox'), 'allow-scripts');
    await until(async () => (await fakeReports(page)).some((report) => 'probe' in report), 'the frame probe');
    const reports = await fakeReports(page);
    assert.deepEqual(reports.find((report) => 'videoId' in report), { source: 'fake-youtube', videoId: 'jfKfPfyJRdk', loop: 1, origin: 'null' });
    // Without the window token, from an opaque origin, the command route turns the frame away.
    assert.ok([401, 403, 'blocked'].includes(reports.find((report) => 'probe' in report).probe));
    // The volume reaches the player as master x track volume, in percent.
    assert.ok(reports.some((report) => report.volume === 70));

    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('tavrelo_pomodoro_config')).music);
    assert.equal(stored.enabled, true);
    assert.equal(stored.activeTrack.sourceUrlOrPath, 'https://www.youtube.com/watch?v=jfKfPfyJRdk');
    assert.equal(stored.recentTracks.length, 1);
    await bar(page).getByRole('button', { name: 'Pause music' }).click();
    assert.equal(await bar(page).getByRole('button', { name: 'Play music' }).count(), 1);
    await screenshot(page, 'pomodoro-music-preset.png');
    await page.close();
  });

  it('searches through the relay, plays a result, queues another and titles a typed address', async () => {
    const page = await openPomodoro();
    await bar(page).getByRole('button', { name: 'Custom Audio Source' }).click();
    await bar(page).getByPlaceholder('Search YouTube for music (e.g. lofi, ambient)').fill('  lofi  ');
    await page.keyboard.press('Enter');
    const results = bar(page).locator('.pomo-music-result');
    await until(async () => (await results.count()) === 3, 'three results');
    assert.equal(await results.first().locator('.pomo-music-result-channel').textContent(), 'Calm Channel');
    await results.first().locator('.pomo-music-result-main').click();
    await playing(page);
    assert.equal(await title(page), 'Lofi beats to focus');
    await results.nth(1).getByRole('button', { name: 'Add to queue' }).click();
    const queue = bar(page).locator('.pomo-music-queue li');
    assert.deepEqual(await queue.allTextContents(), ['Lofi beats to focus ▶', 'Rain sounds for study✕']);
    await screenshot(page, 'pomodoro-music-search.png');
    await bar(page).getByRole('button', { name: 'Clear upcoming' }).click();
    assert.equal(await queue.count(), 0);

    await bar(page).getByLabel('Audio source').fill('https://youtu.be/dQw4w9WgXcQ');
    await page.keyboard.press('Enter');
    await until(async () => (await title(page)) === 'Looked-up title', 'the looked-up title');
    assert.deepEqual(oembedAsked, ['https://www.youtube.com/watch?v=dQw4w9WgXcQ']);
    assert.equal(await bar(page).getByLabel('Audio source').inputValue(), '');
    const recent = await bar(page).locator('.pomo-music-recent button').allTextContents();
    assert.deepEqual(recent, ['Looked-up title', 'Lofi beats to focus']);
    await page.close();
  });

  it('plays a browsed local file, and refuses a typed path outside the media folders', async () => {
    const page = await openPomodoro();
    await bar(page).getByRole('button', { name: 'Custom Audio Source' }).click();
    await bar(page).getByLabel('Browse').setInputFiles({ name: 'tone.wav', mimeType: 'audio/wav', buffer: silentWav() });
    await playing(page);
    assert.equal(await title(page), 'tone.wav');
    assert.equal(await meta(page), 'LOCAL • 1x');
    assert.equal(await bar(page).locator('.pomo-music-error').count(), 0);

    const mediaRequests = [];
    page.on('request', (request) => {
      if (new URL(request.url()).pathname.startsWith('/media/')) mediaRequests.push(request.url());
    });
    await bar(page).getByLabel('Audio source').fill('/etc/hostname.mp3');
    await page.keyboard.press('Enter');
    await until(async () => (await bar(page).locator('.pomo-music-error').count()) === 1, 'the audio error');
    assert.match(await bar(page).locator('.pomo-music-error').textContent(), /^⚠️ (Audio error: |Failed to load audio source)/);
    assert.equal(await title(page), 'hostname.mp3');
    assert.ok(mediaRequests.some((url) => url.includes('/media/%2Fetc%2Fhostname.mp3?wt=')));
    await page.close();
  });
});
