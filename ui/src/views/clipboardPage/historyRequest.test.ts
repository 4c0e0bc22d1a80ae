// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { historyRequest, NO_FILTER, type HistoryFilter } from './historyRequest';

const filtered = (patch: Partial<HistoryFilter>): HistoryFilter => ({ ...NO_FILTER, ...patch });
const BASE = { limit: 50, offset: 0, includeImages: false };

describe('the history request of the page', () => {
  it.each<[string, HistoryFilter, string, object]>([
    // No filter key at all: the program serves this first page from memory.
    ['nothing chosen', NO_FILTER, '', BASE],
    ['a search, trimmed', NO_FILTER, '  notes ', { ...BASE, search: 'notes' }],
    ['a blank search', NO_FILTER, '   ', BASE],
    ['a content type', filtered({ contentType: 'Code' }), '', { ...BASE, filter: { contentType: 'Code' } }],
    ['a source application', filtered({ sourceApp: 'notepad.exe' }), '', { ...BASE, filter: { sourceApp: 'notepad.exe' } }],
    ['a time range', filtered({ timeRange: '7d' }), '', { ...BASE, filter: { timeRange: '7d' } }],
    ['the whole time range', filtered({ timeRange: 'all' }), '', BASE],
    ['a tag', filtered({ tag: 'work' }), '', { ...BASE, filter: { tag: 'work' } }],
    ['a fewest use count, as a number', filtered({ minUseCount: ' 3 ' }), '', { ...BASE, filter: { minUseCount: 3 } }],
    ['a fewest use count of 0', filtered({ minUseCount: '0' }), '', BASE],
    ['a use count that is no whole number', filtered({ minUseCount: '1.5' }), '', BASE],
    ['a negative use count', filtered({ minUseCount: '-2' }), '', BASE],
    ['the oldest first', filtered({ sortBy: 'date_asc' }), '', { ...BASE, filter: { sortBy: 'date_asc' } }],
    ['the most used first', filtered({ sortBy: 'usage_desc' }), '', { ...BASE, filter: { sortBy: 'usage_desc' } }],
    ['the newest first (the default order)', filtered({ sortBy: 'date_desc' }), '', BASE],
    [
      'everything at once with a search',
      filtered({ contentType: 'Link', sourceApp: 'firefox', timeRange: '24h', tag: 'x', minUseCount: '2', sortBy: 'usage_desc' }),
      'http',
      {
        ...BASE,
        search: 'http',
        filter: { contentType: 'Link', sourceApp: 'firefox', timeRange: '24h', tag: 'x', minUseCount: 2, sortBy: 'usage_desc' },
      },
    ],
  ])('with %s', (_, filter, query, expected) => {
    expect(historyRequest(filter, query, 0, 50)).toEqual(expected);
  });

  it('asks for the next page from the rows already shown', () => {
    expect(historyRequest(filtered({ tag: 'work' }), 'a', 100, 50)).toEqual({
      limit: 50,
      offset: 100,
      includeImages: false,
      search: 'a',
      filter: { tag: 'work' },
    });
  });
});
