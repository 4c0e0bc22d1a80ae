// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  cardEmoji,
  cardTitle,
  codePointCount,
  journalQueryArgs,
  readGenerationOutcome,
  type JournalEntry,
} from './journalModel';

const entry = (overrides: Partial<JournalEntry>): JournalEntry => ({
  id: 'manual_1',
  date: '2026-12-01',
  title: null,
  emoji: null,
  timestamp: '17:05',
  rawText: '',
  dominantState: 'deep_work',
  ...overrides,
});

describe('journal page model', () => {
  it.each([
    [{ search: '', dateFilter: '' }, { limit: 100 }],
    [{ search: '  focus ', dateFilter: ' ' }, { limit: 100, search: 'focus' }],
    [{ search: '', dateFilter: '2026-12' }, { limit: 100, dateFilter: '2026-12' }],
  ])('builds the list request from %o', (filter, expected) => {
    expect(journalQueryArgs(filter)).toEqual(expected);
  });

  it('falls back to the date and the notebook when a journal has no title or emoji', () => {
    expect(cardTitle(entry({ title: '  ' }))).toBe('Journal 2026-12-01');
    expect(cardTitle(entry({ title: 'Deep day' }))).toBe('Deep day');
    expect(cardEmoji(entry({}))).toBe('📓');
    expect(cardEmoji(entry({ emoji: '🚀' }))).toBe('🚀');
  });

  it('counts characters by code point', () => {
    expect(codePointCount('a🚀é')).toBe(3);
  });

  it.each([
    [{ success: true, error: null }, { success: true, error: null }],
    [{ success: false, error: 'Ollama error: down' }, { success: false, error: 'Ollama error: down' }],
    [{ success: 'yes', error: 5 }, { success: false, error: null }],
    [null, { success: false, error: null }],
  ])('reads the generation outcome %o', (payload, expected) => {
    expect(readGenerationOutcome(payload)).toEqual(expected);
  });
});
