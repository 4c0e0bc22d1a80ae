import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', async () => {
  const double = await import('../../test/bridgeDouble');
  return { ...double, invokePlugin: (plugin: string, command: string, args?: Record<string, unknown>) => double.invoke(`plugin:${plugin}|${command}`, args) };
});
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { resetConsentForTests } = await import('./microphone');
const { default: SpeechRecordingOverlay } = await import('./SpeechRecordingOverlay');

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const settle = () => advance(0);
const deliver = async (event: string, payload: unknown) => {
  act(() => bridge.deliver(event, payload));
  await settle();
};
const phase = () => document.querySelector('.speech-overlay-root')?.getAttribute('data-phase');

const SETTINGS = { mic_gain_boost: 2, auto_gain_control: false, noise_suppression: true, echo_cancellation: true, inference_language: 'en' };
// The microphone opens no further than the request in these tests.
const getUserMedia = vi.fn(() => new Promise<never>(() => {}));

async function openOverlay() {
  render(
    <ToastProvider>
      <SpeechRecordingOverlay standalone />
    </ToastProvider>,
  );
  await settle();
}

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  resetConsentForTests();
  getUserMedia.mockClear();
  Object.defineProperty(navigator, 'mediaDevices', { value: { getUserMedia }, configurable: true });
  bridge.answer('get_preference', () => null);
  bridge.answer('speech_configure_overlay_popup', () => null);
  bridge.answer('speech_get_settings', () => SETTINGS);
  bridge.answer('plugin:speech-synthesis|speak', () => null);
  bridge.answer('plugin:speech-synthesis|cancel', () => null);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('speech overlay sessions', () => {
  it('asks for consent once and captures with the speech settings', async () => {
    bridge.answer('speech_check_mic_permission', () => 'not_determined');
    bridge.answer('speech_request_mic_permission', () => 'granted');
    await openOverlay();
    await deliver('speech://recording-state', { active: true, mode: 'dictate', target_lang: 'id', session_id: 1 });
    expect(getUserMedia).toHaveBeenCalledWith({
      audio: { channelCount: 1, autoGainControl: false, noiseSuppression: true, echoCancellation: true },
    });
    await advance(2000);
    await deliver('speech://recording-state', { active: true, mode: 'dictate', target_lang: 'id', session_id: 2 });
    expect(getUserMedia).toHaveBeenCalledTimes(2);
    expect(bridge.callsOf('speech_request_mic_permission')).toHaveLength(1);
    expect(bridge.callsOf('speech_check_mic_permission')).toHaveLength(1);
  });

  it('opens no microphone when consent is denied and says why', async () => {
    bridge.answer('speech_check_mic_permission', () => 'denied');
    await openOverlay();
    await deliver('speech://recording-state', { active: true, mode: 'dictate', target_lang: 'id', session_id: 1 });
    expect(getUserMedia).not.toHaveBeenCalled();
    expect(bridge.callsOf('speech_request_mic_permission')).toEqual([]);
    expect(document.querySelector('.overlay-error')?.textContent).toBe('Speech error: Microphone access denied');
  });

  it('shows the level and live text, then the refining line with streamed tokens, then no speech for a silent session', async () => {
    bridge.answer('speech_check_mic_permission', () => 'granted');
    // The microphone is still opening while the session's events arrive.
    await openOverlay();
    await deliver('speech://recording-state', { active: true, mode: 'translate', target_lang: 'id', session_id: 3 });
    await deliver('speech://audio-level', { peak_db: -15, is_speech: true, frequency_bands: [] });
    await deliver('speech-recognition://result', { session_id: 3, transcript: 'selamat pagi', alternatives: [], is_final: false });
    expect(document.querySelector('.dictation-live-text')?.textContent).toBe('selamat pagi');
    expect(document.querySelectorAll('.overlay-level-bar.lit')).toHaveLength(9);
    await deliver('speech://recording-state', { active: false, mode: 'translate', target_lang: 'id', session_id: 3 });
    expect(document.querySelector('.dictation-refining-label')?.textContent).toBe('Processing...');
    expect(document.querySelectorAll('.overlay-level-bar.lit')).toHaveLength(0);
    await deliver('speech://refinement-state', { refining: true, mode: 'translate', session_id: 3 });
    expect(document.querySelector('.dictation-refining-label')?.textContent).toBe('Refining translation...');
    await deliver('speech://refinement-token', 'Good');
    await deliver('speech://refinement-token', ' morning');
    expect(document.querySelector('.overlay-tokens')?.textContent).toBe('Good morning');
    await deliver('speech://refinement-state', { refining: false, mode: 'translate', session_id: 3 });
    expect(phase()).toBe('idle');

    await deliver('speech://recording-state', { active: true, mode: 'dictate', target_lang: 'id', session_id: 4 });
    await deliver('speech://recording-state', { active: false, mode: 'dictate', target_lang: 'id', session_id: 4 });
    await deliver('speech://refinement-state', { refining: false, mode: 'dictate', session_id: 4 });
    expect(document.querySelector('.overlay-notice')?.textContent).toBe('No speech detected');
    await advance(1500);
    expect(phase()).toBe('idle');
    expect(bridge.hideWindow).toHaveBeenCalled();
  });
});

describe('speech overlay answers', () => {
  it('shows the answer as markdown in the pop-up form and inserts it on Accept', async () => {
    bridge.answer('speech_insert_text', () => null);
    await openOverlay();
    await deliver('speech://ask-anything-started', 'What is the capital?');
    expect(document.querySelector('.dictation-refining-label')?.textContent).toBe('Finding an answer...');
    await deliver('speech://ask-anything-completed', 'It is **Jakarta**.');
    expect(document.querySelector('.overlay-answer-body strong')?.textContent).toBe('Jakarta');
    expect(bridge.callsOf('speech_configure_overlay_popup')).toEqual([{ isPopup: true }]);
    fireEvent.click(screen.getByRole('button', { name: 'Accept & Insert' }));
    await settle();
    expect(bridge.callsOf('speech_insert_text')).toEqual([{ text: 'It is **Jakarta**.' }]);
    expect(bridge.callsOf('speech_configure_overlay_popup')).toEqual([{ isPopup: true }, { isPopup: false }]);
    expect(bridge.hideWindow).toHaveBeenCalled();
  });

  it('discards an answer without inserting', async () => {
    await openOverlay();
    await deliver('speech://ask-anything-completed', 'Nope');
    fireEvent.click(screen.getByRole('button', { name: 'Discard' }));
    await settle();
    expect(phase()).toBe('idle');
    expect(bridge.callsOf('speech_insert_text')).toEqual([]);
  });
});

describe('read-aloud reader', () => {
  it('shows the chunks at the requested speed, speaks through the program without a web voice, and goes when done', async () => {
    await openOverlay();
    await deliver('speech://read-aloud-start', { text: 'one two three four five', word_count: 5, chunk_size: 2, wpm: 120, voice_id: 'auto', language: 'id' });
    const word = () => screen.getByTestId('rsvp-reader').querySelector('.rsvp-word')?.textContent;
    expect(word()).toBe('one two');
    await advance(999);
    expect(word()).toBe('one two');
    await advance(1);
    expect(word()).toBe('three four');
    await advance(1000);
    expect(word()).toBe('five');
    await advance(400);
    expect(bridge.callsOf('plugin:speech-synthesis|speak')).toEqual([{ text: 'one two three four five', lang: 'id', rate: 0.6 }]);
    await advance(600);
    expect(document.querySelector('.rsvp-position')?.textContent).toBe('3 / 3');
    await advance(1500 + 50);
    expect(screen.queryByTestId('rsvp-reader')).toBeNull();
    expect(bridge.hideWindow).toHaveBeenCalled();
  });

  it('stops speaking when the reader is closed', async () => {
    await openOverlay();
    await deliver('speech://read-aloud-start', { text: 'a b c', word_count: 3, chunk_size: 1, wpm: 100, voice_id: 'auto', language: 'en' });
    await advance(400);
    fireEvent.click(screen.getByRole('button', { name: '✕' }));
    await settle();
    expect(screen.queryByTestId('rsvp-reader')).toBeNull();
    expect(bridge.callsOf('plugin:speech-synthesis|cancel')).toHaveLength(1);
  });
});
