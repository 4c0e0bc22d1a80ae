// End-to-end check of the media route: an <audio> element of the main page loads, plays and
// seeks a recording in the data folder's attachments through its media address, by ranges.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { mainUrl } from './program.mjs';

const SECONDS = 20;
const RATE = 8000;

// A mono 16-bit PCM WAV of a 440 Hz tone.
function toneWav(seconds, rate) {
  const samples = seconds * rate;
  const wav = Buffer.alloc(44 + samples * 2);
  wav.write('RIFF', 0);
  wav.writeUInt32LE(36 + samples * 2, 4);
  wav.write('WAVEfmt ', 8);
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20); // PCM
  wav.writeUInt16LE(1, 22); // mono
  wav.writeUInt32LE(rate, 24);
  wav.writeUInt32LE(rate * 2, 28);
  wav.writeUInt16LE(2, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36);
  wav.writeUInt32LE(samples * 2, 40);
  for (let i = 0; i < samples; i += 1) {
    wav.writeInt16LE(Math.round(8000 * Math.sin((2 * Math.PI * 440 * i) / rate)), 44 + i * 2);
  }
  return wav;
}

let browser;
let recording;
before(async () => {
  browser = await launchBrowser();
  const folder = join(process.env.TAVRELO_DATA_DIR, 'attachments', '5d1c8a52-3e4f-4a6b-9c7d-8e9f0a1b2c3d');
  mkdirSync(folder, { recursive: true });
  recording = join(folder, 'tone two.wav');
  writeFileSync(recording, toneWav(SECONDS, RATE));
});
after(async () => {
  await browser?.close();
});

describe('media files', () => {
  it('an audio element of the main page plays and seeks a recording by byte ranges', async () => {
    const page = await browser.context.newPage();
    const mediaReplies = [];
    page.on('response', (response) => {
      if (new URL(response.url()).pathname.startsWith('/media/')) {
        mediaReplies.push({
          status: response.status(),
          range: response.request().headers().range,
          contentRange: response.headers()['content-range'],
          cors: response.headers()['access-control-allow-origin'],
        });
      }
    });
    await page.goto(mainUrl);
    await page.locator('[data-view="App"]').waitFor();

    const outcome = await page.evaluate(async (path) => {
      const token = document.querySelector('meta[name="tavrelo-window-token"]').content;
      const audio = document.createElement('audio');
      audio.id = 'media-check';
      audio.controls = true;
      audio.muted = true;
      audio.preload = 'auto';
      audio.src = `/media/${encodeURIComponent(path)}?wt=${encodeURIComponent(token)}`;
      document.body.prepend(audio);
      const settle = (event) =>
        new Promise((resolve, reject) => {
          const timer = setTimeout(() => reject(new Error(`no ${event} within 10 s`)), 10000);
          audio.addEventListener(event, () => {
            clearTimeout(timer);
            resolve();
          }, { once: true });
          audio.addEventListener('error', () => reject(new Error(`media error ${audio.error?.code}`)), { once: true });
        });
      await settle('loadedmetadata');
      await audio.play();
      const seeked = settle('seeked');
      audio.currentTime = 15;
      await seeked;
      return {
        duration: audio.duration,
        seekableEnd: audio.seekable.length ? audio.seekable.end(audio.seekable.length - 1) : 0,
        currentTime: audio.currentTime,
        paused: audio.paused,
      };
    }, recording);

    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await page.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'media-audio.png') });
    }
    await page.close();

    assert.ok(Math.abs(outcome.duration - SECONDS) < 0.1, `duration ${outcome.duration}`);
    assert.ok(Math.abs(outcome.seekableEnd - SECONDS) < 0.1, `seekable to ${outcome.seekableEnd}`);
    assert.ok(outcome.currentTime >= 15 && outcome.currentTime < SECONDS, `at ${outcome.currentTime}`);
    assert.equal(outcome.paused, false, 'the recording plays');
    const partial = mediaReplies.filter((reply) => reply.status === 206);
    assert.ok(partial.length > 0, `a range was answered with 206: ${JSON.stringify(mediaReplies)}`);
    const size = 44 + SECONDS * RATE * 2;
    for (const reply of partial) {
      assert.match(reply.contentRange, new RegExp(`^bytes \\d+-\\d+/${size}$`));
      assert.equal(reply.cors, undefined, 'no wildcard CORS');
    }
  });

  it('a media address without the window token is refused', async () => {
    const page = await browser.context.newPage();
    await page.goto(mainUrl);
    await page.locator('[data-view="App"]').waitFor();
    const status = await page.evaluate(
      async (path) => (await fetch(`/media/${encodeURIComponent(path)}`)).status,
      recording,
    );
    await page.close();
    assert.equal(status, 403);
  });
});
