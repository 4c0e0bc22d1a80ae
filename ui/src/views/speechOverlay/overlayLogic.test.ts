// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { BATCH_SAMPLES, downsample, SampleBatcher } from './audioSamples';
import { IDLE, levelFromDecibels, overlayReducer, type OverlayEvent, type OverlayPhase } from './overlayState';
import { chunkIndexAt, chunkIntervalMs, readAloudRequest, readerChunks, speakingRate, voiceForLanguage } from './readerModel';

const run = (events: OverlayEvent[], from: OverlayPhase = IDLE) => events.reduce(overlayReducer, from);
const start = (sessionId = 7, mode: 'dictate' | 'translate' | 'ask_anything' = 'dictate'): OverlayEvent => ({
  type: 'recording',
  active: true,
  mode,
  sessionId,
});
const stop = (sessionId = 7): OverlayEvent => ({ type: 'recording', active: false, mode: 'dictate', sessionId });
const refining = (on: boolean, mode: 'dictate' | 'translate' | 'ask_anything' = 'dictate'): OverlayEvent => ({
  type: 'refining',
  refining: on,
  mode,
  sessionId: 7,
});

describe('overlay phases', () => {
  it.each<[string, OverlayEvent[], Partial<OverlayPhase> & { kind: OverlayPhase['kind'] }]>([
    ['a session shows the strip with its live text', [start(), { type: 'liveText', sessionId: 7, text: 'hello wor' }], { kind: 'recording', liveText: 'hello wor', listening: true }],
    ['a stale session’s text is dropped', [start(), { type: 'liveText', sessionId: 6, text: 'old' }], { kind: 'recording', liveText: '' }],
    ['the end of recording stops listening', [start(), { type: 'level', level: 0.5 }, stop()], { kind: 'recording', listening: false, level: 0 }],
    ['the level follows while listening', [start(), { type: 'level', level: 0.5 }], { kind: 'recording', level: 0.5 }],
    ['refining keeps the live text and gathers tokens', [start(), { type: 'liveText', sessionId: 0, text: 'raw' }, stop(), refining(true), { type: 'token', text: 'Raw' }, { type: 'token', text: ' text.' }], { kind: 'refining', liveText: 'raw', tokens: 'Raw text.' }],
    ['a session that never refined heard nothing', [start(), stop(), refining(false)], { kind: 'noSpeech' }],
    ['a refined session ends the strip', [start(), stop(), refining(true), refining(false)], { kind: 'idle' }],
    ['an answer keeps its question and outlives the end of the session', [start(7, 'ask_anything'), stop(), refining(true, 'ask_anything'), { type: 'askStarted', question: 'What is 2+2?' }, { type: 'askCompleted', answer: '**4**' }, refining(false, 'ask_anything')], { kind: 'answer', question: 'What is 2+2?', answer: '**4**' }],
    ['tokens outside refining are ignored', [{ type: 'token', text: 'x' }], { kind: 'idle' }],
    ['a new session replaces an error', [{ type: 'failed', message: 'denied' }, start(8)], { kind: 'recording', sessionId: 8 }],
    ['closing returns to idle', [{ type: 'askCompleted', answer: 'a' }, { type: 'close' }], { kind: 'idle' }],
  ])('%s', (_, events, expected) => {
    expect(run(events)).toMatchObject(expected);
  });

  it.each([
    [-80, 0],
    [-60, 0],
    [-30, 0.5],
    [0, 1],
    [6, 1],
    [Number.NaN, 0],
  ])('a peak of %d dB fills %d of the meter', (db, fill) => {
    expect(levelFromDecibels(db)).toBeCloseTo(fill);
  });
});

describe('reader', () => {
  it('reads the payload with defaults for what it lacks and refuses a blank text', () => {
    expect(readAloudRequest({ text: 'a b', chunk_size: 0, wpm: 300, language: 'en' })).toMatchObject({ chunk_size: 1, wpm: 300, voice_id: 'auto', language: 'en' });
    expect(readAloudRequest({ text: 'x', chunk_size: 3.7 })).toMatchObject({ chunk_size: 3, wpm: 250, language: 'id' });
    expect(readAloudRequest({ text: '   ' })).toBeNull();
    expect(readAloudRequest('text')).toBeNull();
  });

  it('cuts the text into chunks of the given size', () => {
    expect(readerChunks('  one two\nthree  four five ', 2)).toEqual(['one two', 'three four', 'five']);
    expect(readerChunks('one two', 0)).toEqual(['one', 'two']);
    expect(readerChunks('   ', 1)).toEqual([]);
  });

  it('times every chunk from the start, so late timers add no drift', () => {
    const interval = chunkIntervalMs(1, 250);
    expect(interval).toBe(240);
    expect(chunkIntervalMs(3, 300)).toBe(600);
    // A timer that fired 30 ms late still shows the chunk due at that moment.
    expect(chunkIndexAt(240 * 10 + 30, interval, 250)).toBe(10);
    expect(chunkIndexAt(239, interval, 250)).toBe(0);
    expect(chunkIndexAt(240 * 250, interval, 250)).toBe(250);
    expect(chunkIndexAt(10 ** 9, interval, 250)).toBe(250);
    expect(chunkIndexAt(-5, interval, 250)).toBe(0);
  });

  it('picks a web view voice by the language’s primary tag, or none', () => {
    const voices = [{ lang: 'en-US', name: 'a' }, { lang: 'id_ID', name: 'b' }];
    expect(voiceForLanguage(voices, 'id')?.name).toBe('b');
    expect(voiceForLanguage(voices, 'en-GB')?.name).toBe('a');
    expect(voiceForLanguage(voices, 'de')).toBeNull();
    expect(voiceForLanguage([], 'en')).toBeNull();
  });

  it.each([
    [200, 1],
    [250, 1.25],
    [1000, 5],
    [10, 0.1],
  ])('%i words a minute speak at rate %d', (wpm, rate) => {
    expect(speakingRate(wpm)).toBe(rate);
  });
});

describe('microphone samples', () => {
  it('averages 48 kHz down to 16 kHz and passes a lower rate through', () => {
    const input = Float32Array.from([0, 0.3, 0.6, 1, 1, 1, -1, 0, 1]);
    expect(Array.from(downsample(input, 48_000))).toEqual([expect.closeTo(0.3), 1, 0]);
    expect(Array.from(downsample(Float32Array.from([0.5, 0.25]), 16_000))).toEqual([0.5, 0.25]);
  });

  it('sends full batches of half a second and the rest on flush', () => {
    const sent: number[][] = [];
    const batcher = new SampleBatcher((samples) => sent.push(samples));
    batcher.push(new Float32Array(BATCH_SAMPLES - 1));
    expect(sent).toEqual([]);
    batcher.push(new Float32Array(BATCH_SAMPLES + 5));
    expect(sent.map((batch) => batch.length)).toEqual([BATCH_SAMPLES, BATCH_SAMPLES]);
    batcher.flush();
    batcher.flush();
    expect(sent.map((batch) => batch.length)).toEqual([BATCH_SAMPLES, BATCH_SAMPLES, 4]);
  });
});

describe('web view recognition results', () => {
  it('joins the best candidate of each segment and keeps every candidate', async () => {
    const { webTranscript } = await import('./microphone');
    const segment = (isFinal: boolean, ...candidates: string[]) =>
      Object.assign(candidates.map((transcript) => ({ transcript })), { isFinal });
    expect(webTranscript([segment(true, ' hello ', 'yellow'), segment(false, 'world')])).toEqual({
      text: 'hello world',
      alternatives: [['hello', 'yellow'], ['world']],
      final: false,
    });
    expect(webTranscript([segment(true, 'done')]).final).toBe(true);
    expect(webTranscript([])).toEqual({ text: '', alternatives: [], final: false });
  });
});
