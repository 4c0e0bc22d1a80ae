// Speech statistics as the program reports them, and the texts the Audio tab derives.

export interface BreakdownEntry {
  count: number;
  word_count: number;
}

export interface SpeechStatistics {
  total_duration_formatted: string;
  total_words: number;
  time_saved_formatted: string;
  average_wpm: number;
  current_streak: number;
  longest_streak: number;
  mode_breakdown: (BreakdownEntry & { mode: string })[];
  category_breakdown: (BreakdownEntry & { category: string; percentage: number })[];
}

export interface TtsEntry {
  id: string | number;
  entry_type: string;
  text_content: string;
  word_count: number;
  duration_ms: number;
  wpm: number;
  timestamp: number;
}

export interface TtsStatistics {
  total_sessions: number;
  total_words: number;
  total_duration_formatted: string;
  average_wpm: number;
  average_words_per_session: number;
  active_days: number;
  voice_breakdown: (BreakdownEntry & { voice_id: string })[];
  language_breakdown: (BreakdownEntry & { language: string })[];
  recent_entries: TtsEntry[];
}

export interface PersonalizationReport {
  overall_percentage: number;
  is_enabled: boolean;
  total_learning_points: number;
}

export interface SpeechHistoryEntry {
  id: string | number;
  entry_type: string;
  transcription_text: string;
  result_text?: string | null;
  duration_ms: number;
  word_count: number;
  wpm: number;
  timestamp: number;
}

const KEYBOARD_WPM = 37;

export function speedMultiplier(averageWpm: number, totalWords: number): string {
  if (averageWpm > 0) return `${(averageWpm / KEYBOARD_WPM).toFixed(1)}x`;
  return totalWords > 0 ? '3.5x' : '—';
}

export const dayCount = (days: number) => `${days} ${days === 1 ? 'day' : 'days'}`;

export interface ModeShare {
  mode: string;
  name: string;
  count: number;
  percent: number;
  words: number;
}

const MODES = [
  { mode: 'dictation', name: 'Voice Dictation', wordShare: 0.7 },
  { mode: 'translate', name: 'Voice Translation', wordShare: 0.2 },
  { mode: 'ask_anything', name: 'Ask Anything AI', wordShare: 0.1 },
] as const;

export function modeDistribution(statistics: SpeechStatistics): ModeShare[] {
  const entries = statistics.mode_breakdown ?? [];
  const entryOf = (mode: string) => entries.find((entry) => entry.mode === mode);
  const total = Math.max(1, MODES.reduce((sum, { mode }) => sum + (entryOf(mode)?.count ?? 0), 0));
  return MODES.map(({ mode, name, wordShare }) => {
    const entry = entryOf(mode);
    const count = entry?.count ?? 0;
    return {
      mode,
      name,
      count,
      percent: Math.round((count / total) * 100),
      words: entry ? entry.word_count : Math.round(statistics.total_words * wordShare),
    };
  });
}

export function voiceName(voiceId: string): string {
  const bare = voiceId.replace(/^voice-turbo-/, '').replace(/^voice-/, '').replace(/[-_]/g, ' ');
  return bare.charAt(0).toUpperCase() + bare.slice(1);
}

export function languageName(code: string): string {
  if (code === 'id') return 'Bahasa Indonesia';
  if (code === 'en') return 'English';
  return code.toUpperCase();
}

// Shares of voices or languages; a single entry with sessions is the whole.
export function entryShares<T extends BreakdownEntry>(entries: readonly T[]): (T & { percent: number })[] {
  const total = entries.reduce((sum, entry) => sum + entry.count, 0);
  return entries.map((entry) => ({ ...entry, percent: total > 0 ? Math.round((entry.count / total) * 100) : 0 }));
}

export function historyBadge(entryType: string): string {
  if (entryType === 'tts') return 'TTS';
  if (entryType.includes('translate')) return 'Translate';
  if (entryType.includes('anything') || entryType.includes('ask')) return 'Ask AI';
  return 'Dictation';
}

const TTS_BADGES: Readonly<Record<string, string>> = {
  read_aloud: 'READ ALOUD',
  ask_anything: 'AI ANSWER',
  voice_preview: 'VOICE PREVIEW',
  playground: 'PLAYGROUND',
};

export const ttsBadge = (entryType: string) =>
  Object.hasOwn(TTS_BADGES, entryType) ? TTS_BADGES[entryType]! : entryType.toUpperCase();

export function voiceAge(timestampMs: number, now: number): string {
  const minutes = Math.floor((now - timestampMs) / 60_000);
  if (minutes < 1) return 'Just now';
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(hours / 24)}d ago`;
}
