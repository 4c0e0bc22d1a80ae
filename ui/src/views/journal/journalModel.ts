// The journal page's pure logic: the list request, the card texts and the generation outcome.

export interface JournalEntry {
  id: string;
  date: string;
  title: string | null;
  emoji: string | null;
  timestamp: string;
  rawText: string;
  dominantState: string;
}

export interface JournalFilter {
  search: string;
  dateFilter: string;
}

export const JOURNAL_LANGUAGES = ['English', 'Indonesian'] as const;
export const JOURNAL_TONES = ['Casual', 'Formal', 'Reflective'] as const;
export const DEFAULT_JOURNAL_LANGUAGE = 'English';
export const DEFAULT_JOURNAL_TONE = 'Casual';

// Blank fields are left out, so the program applies no filter for them.
export function journalQueryArgs(filter: JournalFilter, limit = 100): Record<string, unknown> {
  const args: Record<string, unknown> = { limit };
  if (filter.search.trim()) args.search = filter.search.trim();
  if (filter.dateFilter.trim()) args.dateFilter = filter.dateFilter.trim();
  return args;
}

export function cardTitle(entry: JournalEntry): string {
  return entry.title?.trim() || `Journal ${entry.date}`;
}

export function cardEmoji(entry: JournalEntry): string {
  return entry.emoji?.trim() || '📓';
}

// Usage events count characters as Unicode code points, not UTF-16 units.
export function codePointCount(text: string): number {
  return Array.from(text).length;
}

export interface GenerationOutcome {
  success: boolean;
  error: string | null;
}

// The payload of "journal-generation-complete"; anything unreadable counts as a failure without text.
export function readGenerationOutcome(payload: unknown): GenerationOutcome {
  if (!payload || typeof payload !== 'object') return { success: false, error: null };
  const { success, error } = payload as { success?: unknown; error?: unknown };
  return { success: success === true, error: typeof error === 'string' && error ? error : null };
}
