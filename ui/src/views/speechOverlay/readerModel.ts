// The read-aloud reader: the payload of "speech://read-aloud-start" shown a chunk of words at a
// time at the requested speed.

export interface ReadAloudRequest {
  text: string;
  word_count: number;
  chunk_size: number;
  wpm: number;
  voice_id: string;
  language: string;
}

export function readAloudRequest(payload: unknown): ReadAloudRequest | null {
  if (payload === null || typeof payload !== 'object') return null;
  const given = payload as Partial<Record<keyof ReadAloudRequest, unknown>>;
  if (typeof given.text !== 'string' || given.text.trim() === '') return null;
  const number = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);
  return {
    text: given.text,
    word_count: number(given.word_count, 0),
    chunk_size: Math.max(1, Math.floor(number(given.chunk_size, 1))),
    wpm: Math.max(1, number(given.wpm, 250)),
    voice_id: typeof given.voice_id === 'string' ? given.voice_id : 'auto',
    language: typeof given.language === 'string' && given.language !== '' ? given.language : 'id',
  };
}

// The chunks shown one after another: `chunkSize` white-space-separated words each.
export function readerChunks(text: string, chunkSize: number): string[] {
  const words = text.split(/\s+/).filter((word) => word !== '');
  const size = Math.max(1, Math.floor(chunkSize));
  const chunks: string[] = [];
  for (let start = 0; start < words.length; start += size) chunks.push(words.slice(start, start + size).join(' '));
  return chunks;
}

// How long one chunk stays: its share of a minute at `wpm` words per minute.
export const chunkIntervalMs = (chunkSize: number, wpm: number) => (Math.max(1, chunkSize) * 60_000) / Math.max(1, wpm);

// The chunk due `elapsedMs` after the start, or `count` once the last one has had its time.
// Every step is measured from the start, so late timers never add up to drift.
export function chunkIndexAt(elapsedMs: number, intervalMs: number, count: number): number {
  if (elapsedMs < 0) return 0;
  return Math.min(count, Math.floor(elapsedMs / intervalMs));
}

export interface VoiceLike {
  lang: string;
}

// The web view's voice for the language ("en" matches "en-US"), or null when it has none.
export function voiceForLanguage<V extends VoiceLike>(voices: readonly V[], language: string): V | null {
  const primary = (tag: string) => tag.toLowerCase().split(/[-_]/)[0];
  const wanted = primary(language);
  return voices.find((voice) => primary(voice.lang) === wanted) ?? null;
}

// The speaking rate (1 is normal) for a reading speed, taking 200 words per minute as normal.
export const speakingRate = (wpm: number) => Math.min(10, Math.max(0.1, wpm / 200));
