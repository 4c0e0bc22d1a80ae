import type { TranslationKey } from '../../i18n';

// What the speech overlay shows, driven by the program's speech events.

export type SpeechMode = 'dictate' | 'translate' | 'ask_anything';

export type OverlayPhase =
  | { kind: 'idle' }
  | { kind: 'recording'; mode: SpeechMode; sessionId: number; liveText: string; level: number; listening: boolean }
  | { kind: 'refining'; mode: SpeechMode; sessionId: number; liveText: string; tokens: string }
  | { kind: 'answer'; question: string; answer: string }
  | { kind: 'noSpeech' }
  | { kind: 'error'; message: string };

export type OverlayEvent =
  | { type: 'recording'; active: boolean; mode: SpeechMode; sessionId: number }
  | { type: 'level'; level: number }
  | { type: 'liveText'; sessionId: number; text: string }
  | { type: 'refining'; refining: boolean; mode: SpeechMode; sessionId: number }
  | { type: 'token'; text: string }
  | { type: 'askStarted'; question: string }
  | { type: 'askCompleted'; answer: string }
  | { type: 'failed'; message: string }
  | { type: 'close' };

export const IDLE: OverlayPhase = { kind: 'idle' };

const MODES: readonly SpeechMode[] = ['dictate', 'translate', 'ask_anything'];
export const speechMode = (value: unknown): SpeechMode =>
  MODES.includes(value as SpeechMode) ? (value as SpeechMode) : 'dictate';

// A result from a session other than the shown one is stale; 0 stands for the newest.
const sameSession = (shown: number, given: number) => given === 0 || shown === 0 || shown === given;

function onRefining(phase: OverlayPhase, event: Extract<OverlayEvent, { type: 'refining' }>): OverlayPhase {
  if (event.refining) {
    const liveText = phase.kind === 'recording' || phase.kind === 'refining' ? phase.liveText : '';
    return { kind: 'refining', mode: event.mode, sessionId: event.sessionId, liveText, tokens: '' };
  }
  // The end of a session: an answer stays until the user decides; a session that ended without
  // ever refining heard nothing worth refining.
  if (phase.kind === 'answer' || phase.kind === 'error') return phase;
  if (phase.kind === 'recording' || phase.kind === 'idle') return { kind: 'noSpeech' };
  return IDLE;
}

export function overlayReducer(phase: OverlayPhase, event: OverlayEvent): OverlayPhase {
  switch (event.type) {
    case 'recording':
      if (event.active) return { kind: 'recording', mode: event.mode, sessionId: event.sessionId, liveText: '', level: 0, listening: true };
      if (phase.kind === 'recording' && sameSession(phase.sessionId, event.sessionId)) return { ...phase, listening: false, level: 0 };
      return phase;
    case 'level':
      if (phase.kind !== 'recording' || !phase.listening) return phase;
      return { ...phase, level: event.level };
    case 'liveText':
      if ((phase.kind !== 'recording' && phase.kind !== 'refining') || !sameSession(phase.sessionId, event.sessionId)) return phase;
      return { ...phase, liveText: event.text };
    case 'refining':
      return onRefining(phase, event);
    case 'token':
      if (phase.kind !== 'refining') return phase;
      return { ...phase, tokens: phase.tokens + event.text };
    case 'askStarted':
      return { kind: 'refining', mode: 'ask_anything', sessionId: 0, liveText: event.question, tokens: '' };
    case 'askCompleted': {
      const question = phase.kind === 'refining' ? phase.liveText : '';
      return { kind: 'answer', question, answer: event.answer };
    }
    case 'failed':
      return { kind: 'error', message: event.message };
    case 'close':
      return IDLE;
  }
}

// The line shown while the local model works on a session.
export function refiningLabel(mode: SpeechMode): TranslationKey {
  if (mode === 'translate') return 'speechRefiningTranslation';
  if (mode === 'ask_anything') return 'speechAskAnythingProcessing';
  return 'speechRefiningDictation';
}

const SILENT_DB = -60;

// The meter's fill (0 to 1) for a batch's peak level in decibels: silence at -60 dB and below.
export function levelFromDecibels(peakDb: number): number {
  if (!Number.isFinite(peakDb)) return 0;
  return Math.min(1, Math.max(0, (peakDb - SILENT_DB) / -SILENT_DB));
}
