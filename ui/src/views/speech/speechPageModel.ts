import type { VoiceProfile } from './speechTypes';

// What the speech page asks of the program and how it shows the answers.

export const HISTORY_PAGE_SIZE = 20;

export const HISTORY_TYPES = [
  { value: 'all', label: 'All types' },
  { value: 'dictation', label: 'Dictation' },
  { value: 'translate', label: 'Translation' },
  { value: 'ask_anything', label: 'Ask Anything' },
  { value: 'tts', label: 'Read Aloud' },
] as const;

export type HistoryType = (typeof HISTORY_TYPES)[number]['value'];

export interface HistoryFilter {
  type: HistoryType;
  search: string;
  savedOnly: boolean;
}

export const NO_HISTORY_FILTER: HistoryFilter = { type: 'all', search: '', savedOnly: false };

// The arguments of one page of `speech_get_history`; an unset filter is left out rather than
// sent empty, so that the program applies no condition for it.
export function historyRequest(filter: HistoryFilter, page: number): Record<string, unknown> {
  const args: Record<string, unknown> = { page, limit: HISTORY_PAGE_SIZE, savedOnly: filter.savedOnly };
  if (filter.type !== 'all') args.filterType = filter.type;
  const search = filter.search.trim();
  if (search !== '') args.search = search;
  return args;
}

export const DICTIONARY_TABS = [
  { value: 'all', label: 'All' },
  { value: 'manual', label: 'Manual' },
  { value: 'auto', label: 'Learned' },
] as const;

export type DictionaryTab = (typeof DICTIONARY_TABS)[number]['value'];

export function dictionaryRequest(tab: DictionaryTab, query: string): Record<string, unknown> {
  const trimmed = query.trim();
  return trimmed === '' ? { tab } : { tab, query: trimmed };
}

// Both texts are needed; the program trims them and refuses blanks too.
export const canAddDictionaryEntry = (word: string, replacement: string) =>
  word.trim() !== '' && replacement.trim() !== '';

const TYPE_LABELS: Readonly<Record<string, string>> = {
  dictation: 'Dictation',
  translate: 'Translation',
  ask_anything: 'Ask Anything',
  tts: 'Read Aloud',
};

export const historyTypeLabel = (entryType: string) => TYPE_LABELS[entryType] ?? entryType;

// "0:07", "1:05", "1:02:03": the length of a recording.
export function clockDuration(durationMs: number): string {
  const totalSeconds = Math.max(0, Math.floor(durationMs / 1000));
  const hours = Math.floor(totalSeconds / 3600);
  const minutes = Math.floor((totalSeconds % 3600) / 60);
  const seconds = String(totalSeconds % 60).padStart(2, '0');
  return hours > 0 ? `${hours}:${String(minutes).padStart(2, '0')}:${seconds}` : `${minutes}:${seconds}`;
}

// The text an entry shows: what was produced, or what was heard when nothing was produced.
export const entryText = (entry: { result_text: string; transcription_text: string }) =>
  entry.result_text.trim() !== '' ? entry.result_text : entry.transcription_text;

export interface VoiceGroups {
  presets: VoiceProfile[];
  custom: VoiceProfile[];
}

export function groupVoices(voices: readonly VoiceProfile[]): VoiceGroups {
  return { presets: voices.filter((voice) => voice.is_preset), custom: voices.filter((voice) => !voice.is_preset) };
}

// Audio the voice store accepts as a reference recording.
export const REFERENCE_AUDIO_FILTER = { name: 'Audio', extensions: ['wav', 'flac', 'ogg', 'mp3'] };

export const VOICE_PREVIEW_TEXT = 'Hello! This is how this voice sounds when it reads to you.';

// The path the open dialog answered, or null when the user cancelled.
export function pickedPath(answer: string | string[] | null): string | null {
  if (Array.isArray(answer)) return answer[0] ?? null;
  return answer;
}

export const confidencePercent = (confidence: number) => `${Math.round(confidence * 100)}%`;
