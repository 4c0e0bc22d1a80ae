import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', async () => {
  const double = await import('../../test/bridgeDouble');
  return { ...double, invokePlugin: (plugin: string, command: string, args?: Record<string, unknown>) => double.invoke(`plugin:${plugin}|${command}`, args) };
});
const bridge = await import('../../test/bridgeDouble');
const { MIC_DENIED, resetConsentForTests, startMicrophoneSession } = await import('./microphone');

const SETTINGS = { mic_gain_boost: 2.5, auto_gain_control: true, noise_suppression: false, echo_cancellation: true, inference_language: 'id' };

// A web audio graph that records what the session builds and lets a test feed the processor.
class FakeAudioContext {
  static last: FakeAudioContext | null = null;
  sampleRate = 48_000;
  destination = {};
  gain = { gain: { value: 1 }, connect: vi.fn(), disconnect: vi.fn() };
  processor: { onaudioprocess: ((event: unknown) => void) | null; connect: ReturnType<typeof vi.fn>; disconnect: ReturnType<typeof vi.fn> } = {
    onaudioprocess: null,
    connect: vi.fn(),
    disconnect: vi.fn(),
  };
  close = vi.fn(async () => {});
  constructor() {
    FakeAudioContext.last = this;
  }
  createMediaStreamSource() {
    return { connect: vi.fn(), disconnect: vi.fn() };
  }
  createGain() {
    return this.gain;
  }
  createScriptProcessor() {
    return this.processor;
  }
  feed(samples: number[]) {
    this.processor.onaudioprocess?.({ inputBuffer: { getChannelData: () => Float32Array.from(samples) } });
  }
}

const track = { stop: vi.fn() };
const getUserMedia = vi.fn(async () => ({ getTracks: () => [track] }));

class FakeRecognition {
  static last: FakeRecognition | null = null;
  lang = '';
  continuous = false;
  interimResults = false;
  maxAlternatives = 1;
  onresult: ((event: unknown) => void) | null = null;
  onend: (() => void) | null = null;
  start = vi.fn();
  stop = vi.fn(() => this.onend?.());
  constructor() {
    FakeRecognition.last = this;
  }
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  resetConsentForTests();
  getUserMedia.mockClear();
  track.stop.mockClear();
  vi.stubGlobal('AudioContext', FakeAudioContext);
  Object.defineProperty(navigator, 'mediaDevices', { value: { getUserMedia }, configurable: true });
  bridge.answer('speech_check_mic_permission', () => 'granted');
  bridge.answer('speech_get_settings', () => SETTINGS);
  bridge.answer('speech_append_audio_samples', () => null);
  bridge.answer('speech_sync_live_transcription', () => null);
  bridge.answer('plugin:speech-recognition|start', () => null);
  bridge.answer('plugin:speech-recognition|stop', () => null);
});
afterEach(() => {
  vi.unstubAllGlobals();
  delete (window as { SpeechRecognition?: unknown }).SpeechRecognition;
});

describe('microphone session', () => {
  it('uses the program’s recogniser with the session id, sends 16 kHz batches with the settings’ gain, and lets go of it all', async () => {
    const stop = await startMicrophoneSession(9);
    expect(bridge.callsOf('plugin:speech-recognition|start')).toEqual([{ sessionId: 9, lang: 'id-ID' }]);
    const audio = FakeAudioContext.last!;
    expect(audio.gain.gain.value).toBe(2.5);
    // 3 × 8000 samples at 48 kHz make one half-second batch at 16 kHz.
    audio.feed(new Array(24_000).fill(0.25));
    expect(bridge.callsOf('speech_append_audio_samples')).toHaveLength(1);
    expect(bridge.callsOf('speech_append_audio_samples')[0]!.samples).toHaveLength(8000);
    audio.feed([0.5, 0.5, 0.5]);
    stop();
    expect(bridge.callsOf('speech_append_audio_samples')[1]).toEqual({ samples: [0.5] });
    expect(bridge.callsOf('plugin:speech-recognition|stop')).toHaveLength(1);
    expect(track.stop).toHaveBeenCalled();
    expect(audio.close).toHaveBeenCalled();
  });

  it('uses the web view’s recogniser when it has one and forwards its transcript under the session id', async () => {
    (window as { SpeechRecognition?: unknown }).SpeechRecognition = FakeRecognition;
    const stop = await startMicrophoneSession(4);
    const recognition = FakeRecognition.last!;
    expect(recognition).toMatchObject({ lang: 'id-ID', continuous: true, interimResults: true });
    const segment = Object.assign([{ transcript: 'halo' }, { transcript: 'halo?' }], { isFinal: true });
    recognition.onresult?.({ results: [segment] });
    stop();
    expect(bridge.callsOf('speech_sync_live_transcription')).toEqual([
      { transcription: 'halo', sessionId: 4, alternatives: [['halo', 'halo?']], finalized: false },
      { transcription: 'halo', sessionId: 4, alternatives: [['halo', 'halo?']], finalized: true },
    ]);
    expect(bridge.callsOf('plugin:speech-recognition|start')).toEqual([]);
  });

  it('opens nothing without consent, and closes the microphone when recognition cannot start', async () => {
    bridge.answer('speech_check_mic_permission', () => 'denied');
    await expect(startMicrophoneSession(1)).rejects.toBe(MIC_DENIED);
    expect(getUserMedia).not.toHaveBeenCalled();

    resetConsentForTests();
    bridge.answer('speech_check_mic_permission', () => 'granted');
    bridge.answer('plugin:speech-recognition|start', () => {
      throw 'language-not-supported';
    });
    await expect(startMicrophoneSession(2)).rejects.toBe('language-not-supported');
    expect(track.stop).toHaveBeenCalled();
  });

  it('asks again after a failed consent check', async () => {
    bridge.answer('speech_check_mic_permission', () => {
      throw 'Command not allowed';
    });
    await expect(startMicrophoneSession(1)).rejects.toBe('Command not allowed');
    bridge.answer('speech_check_mic_permission', () => 'granted');
    await startMicrophoneSession(2);
    expect(bridge.callsOf('speech_check_mic_permission')).toHaveLength(2);
  });
});
