import { invoke, invokePlugin } from '../../bridge';
import { downsample, SampleBatcher } from './audioSamples';

// One voice session's microphone: the user's consent (asked once, kept by the program), the
// capture with the speech settings' gain and processing, 16 kHz batches to the recorder, and
// recognition by the web view when it has a recogniser, else by the program's.

export interface CaptureSettings {
  mic_gain_boost: number;
  auto_gain_control: boolean;
  noise_suppression: boolean;
  echo_cancellation: boolean;
  inference_language: string;
}

export const MIC_DENIED = 'Microphone access denied';

let consent: Promise<boolean> | null = null;

// Whether the user allows the microphone: the stored answer, or the program's consent dialog
// the first time. A failed check is not remembered, so the next session asks again.
export function microphoneConsent(): Promise<boolean> {
  consent ??= (async () => {
    const stored = await invoke<string>('speech_check_mic_permission');
    if (stored !== 'not_determined') return stored === 'granted';
    return (await invoke<string>('speech_request_mic_permission')) === 'granted';
  })().catch((error: unknown) => {
    consent = null;
    throw error;
  });
  return consent;
}

export function resetConsentForTests(): void {
  consent = null;
}

// The recogniser's language tag for the speech settings' language ("auto": the web view's).
export function recognitionLanguage(setting: string): string {
  if (setting === 'id') return 'id-ID';
  if (setting === 'en') return 'en-US';
  return navigator.language || 'en-US';
}

const BUFFER_FRAMES = 4096;

async function startCapture(settings: CaptureSettings, onBatch: (samples: number[]) => void): Promise<() => void> {
  const stream = await navigator.mediaDevices.getUserMedia({
    audio: {
      channelCount: 1,
      autoGainControl: settings.auto_gain_control,
      noiseSuppression: settings.noise_suppression,
      echoCancellation: settings.echo_cancellation,
    },
  });
  const context = new AudioContext();
  const source = context.createMediaStreamSource(stream);
  const gain = context.createGain();
  gain.gain.value = Math.min(3, Math.max(1, settings.mic_gain_boost || 1));
  const processor = context.createScriptProcessor(BUFFER_FRAMES, 1, 1);
  const batcher = new SampleBatcher(onBatch);
  processor.onaudioprocess = (event) => batcher.push(downsample(event.inputBuffer.getChannelData(0), context.sampleRate));
  source.connect(gain);
  gain.connect(processor);
  processor.connect(context.destination);
  return () => {
    processor.onaudioprocess = null;
    batcher.flush();
    source.disconnect();
    gain.disconnect();
    processor.disconnect();
    for (const track of stream.getTracks()) track.stop();
    void context.close();
  };
}

interface WebRecognitionResult {
  isFinal: boolean;
  length: number;
  [index: number]: { transcript: string };
}
interface WebRecognition {
  lang: string;
  continuous: boolean;
  interimResults: boolean;
  maxAlternatives: number;
  onresult: ((event: { results: ArrayLike<WebRecognitionResult> }) => void) | null;
  onend: (() => void) | null;
  start(): void;
  stop(): void;
}
type WebRecognitionClass = new () => WebRecognition;

function webRecognition(): WebRecognitionClass | null {
  return (window as unknown as { SpeechRecognition?: WebRecognitionClass }).SpeechRecognition ?? null;
}

// The transcript and the candidates of each segment of the web view's results.
export function webTranscript(results: ArrayLike<WebRecognitionResult>): { text: string; alternatives: string[][]; final: boolean } {
  const segments = Array.from(results);
  const alternatives = segments.map((result) => Array.from({ length: result.length }, (_, index) => result[index]!.transcript.trim()));
  const text = alternatives
    .map((candidates) => candidates[0] ?? '')
    .filter(Boolean)
    .join(' ');
  return { text, alternatives, final: segments.length > 0 && segments.every((result) => result.isFinal) };
}

function startWebRecognition(Recognition: WebRecognitionClass, sessionId: number, lang: string): () => void {
  const recognition = new Recognition();
  recognition.lang = lang;
  recognition.continuous = true;
  recognition.interimResults = true;
  recognition.maxAlternatives = 3;
  let latest = '';
  let latestAlternatives: string[][] = [];
  const sync = (finalized: boolean) =>
    invoke('speech_sync_live_transcription', {
      transcription: latest,
      sessionId,
      alternatives: latestAlternatives,
      finalized,
    }).catch((error: unknown) => console.error('[SpeechOverlay] Sync live transcription:', error));
  recognition.onresult = (event) => {
    const { text, alternatives } = webTranscript(event.results);
    latest = text;
    latestAlternatives = alternatives;
    void sync(false);
  };
  recognition.onend = () => void sync(true);
  recognition.start();
  return () => recognition.stop();
}

async function startHostRecognition(sessionId: number, lang: string): Promise<() => void> {
  await invokePlugin('speech-recognition', 'start', { sessionId, lang });
  return () => {
    invokePlugin('speech-recognition', 'stop').catch((error: unknown) => console.error('[SpeechOverlay] Stop recognition:', error));
  };
}

// Starts capture and recognition for a session; the returned function ends both.
export async function startMicrophoneSession(sessionId: number): Promise<() => void> {
  if (!(await microphoneConsent())) throw MIC_DENIED;
  const settings = await invoke<CaptureSettings>('speech_get_settings');
  const lang = recognitionLanguage(settings.inference_language);
  const stopCapture = await startCapture(settings, (samples) => {
    invoke('speech_append_audio_samples', { samples }).catch((error: unknown) =>
      console.error('[SpeechOverlay] Append audio samples:', error),
    );
  });
  const Recognition = webRecognition();
  let stopRecognition: () => void;
  try {
    stopRecognition = Recognition ? startWebRecognition(Recognition, sessionId, lang) : await startHostRecognition(sessionId, lang);
  } catch (error) {
    stopCapture();
    throw error;
  }
  return () => {
    stopRecognition();
    stopCapture();
  };
}
