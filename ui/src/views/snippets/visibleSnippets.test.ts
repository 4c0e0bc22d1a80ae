// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { UNGROUPED, type GroupSelection, type SnippetSummary } from './types';
import { groupCounts, visibleSnippets } from './visibleSnippets';

const snippet = (uuid: string, fields: Partial<SnippetSummary>): SnippetSummary => ({
  uuid,
  name: '',
  keyword: uuid,
  snippet: '',
  description: '',
  matching_mode: 'Strict',
  case_sensitivity: 'CaseSensitive',
  group_id: null,
  enabled: true,
  is_favorite: false,
  ai_generated: false,
  content_type: 'Text',
  ...fields,
});

const LIBRARY = [
  snippet('s1', { keyword: ';sig', name: 'Signature', snippet: 'Best regards' }),
  snippet('s2', { keyword: ';addr', snippet: 'Main Street 1', group_id: 'g1' }),
  snippet('s3', { keyword: ';tel', description: 'Office PHONE', group_id: 'g2' }),
  snippet('s4', { keyword: ';regards', snippet: 'Kind Regards', group_id: 'g1' }),
  snippet('s5', { keyword: ';bye', snippet: 'See you' }),
];

describe('visibleSnippets', () => {
  it.each<[string, GroupSelection, string, string[]]>([
    ['everything, in the loaded order', null, '', ['s1', 's2', 's3', 's4', 's5']],
    ['search in keyword, name, text and description, any case', null, 'REGARDS', ['s1', 's4']],
    ['search reaches the description', null, 'phone', ['s3']],
    ['ungrouped only', UNGROUPED, '', ['s1', 's5']],
    ['ungrouped and searched', UNGROUPED, 'regards', ['s1']],
    ["one group's snippets", { uuid: 'g1' }, '', ['s2', 's4']],
    ['a group and a search', { uuid: 'g1' }, 'street', ['s2']],
    ['a group with no snippet', { uuid: 'g9' }, '', []],
    ['no field spans into the next', null, 'sig;', []],
  ])('%s', (_, selection, search, expected) => {
    expect(visibleSnippets(LIBRARY, selection, search).map((found) => found.uuid)).toEqual(expected);
  });

  it('treats a missing group id like none', () => {
    const loose = { ...snippet('s6', {}), group_id: undefined };
    expect(visibleSnippets([loose], UNGROUPED, '').map((found) => found.uuid)).toEqual(['s6']);
  });
});

describe('groupCounts', () => {
  it('counts every snippet, the ungrouped ones and each group', () => {
    const counts = groupCounts(LIBRARY);
    expect(counts.all).toBe(5);
    expect(counts.ungrouped).toBe(2);
    expect(Object.fromEntries(counts.byGroup)).toEqual({ g1: 2, g2: 1 });
  });
});
