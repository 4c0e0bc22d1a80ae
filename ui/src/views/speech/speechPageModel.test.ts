// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  clockDuration,
  dictionaryRequest,
  entryText,
  groupVoices,
  historyRequest,
  NO_HISTORY_FILTER,
  pickedPath,
  type HistoryFilter,
} from './speechPageModel';
import type { VoiceProfile } from './speechTypes';

describe('history request', () => {
  const cases: [string, Partial<HistoryFilter>, number, Record<string, unknown>][] = [
    ['no filter sends neither type nor search', {}, 1, { page: 1, limit: 20, savedOnly: false }],
    ['a type other than all is sent', { type: 'translate' }, 2, { page: 2, limit: 20, savedOnly: false, filterType: 'translate' }],
    ['a blank search is left out', { search: '   ' }, 1, { page: 1, limit: 20, savedOnly: false }],
    ['a search is sent trimmed', { search: '  50% off ' }, 1, { page: 1, limit: 20, savedOnly: false, search: '50% off' }],
    ['bookmarked only', { savedOnly: true, type: 'tts' }, 1, { page: 1, limit: 20, savedOnly: true, filterType: 'tts' }],
  ];
  it.each(cases)('%s', (_, filter, page, expected) => {
    expect(historyRequest({ ...NO_HISTORY_FILTER, ...filter }, page)).toEqual(expected);
  });
});

describe('dictionary request', () => {
  it.each([
    ['all', '', { tab: 'all' }],
    ['auto', '  jo ', { tab: 'auto', query: 'jo' }],
    ['manual', '   ', { tab: 'manual' }],
  ] as const)('tab %s with query "%s"', (tab, query, expected) => {
    expect(dictionaryRequest(tab, query)).toEqual(expected);
  });
});

describe('showing entries', () => {
  it.each([
    [0, '0:00'],
    [999, '0:00'],
    [7_400, '0:07'],
    [65_000, '1:05'],
    [3_723_000, '1:02:03'],
    [-5, '0:00'],
  ])('a recording of %i ms lasts %s', (ms, text) => {
    expect(clockDuration(ms)).toBe(text);
  });

  it('shows the produced text, or what was heard when nothing was produced', () => {
    expect(entryText({ result_text: 'Refined.', transcription_text: 'refined' })).toBe('Refined.');
    expect(entryText({ result_text: '  ', transcription_text: 'heard only' })).toBe('heard only');
  });

  it('splits presets from cloned voices, keeping their order', () => {
    const voice = (id: string, is_preset: boolean) => ({ id, is_preset }) as VoiceProfile;
    const groups = groupVoices([voice('system-default', true), voice('cloned-b', false), voice('system-gentle', true), voice('cloned-a', false)]);
    expect(groups.presets.map((each) => each.id)).toEqual(['system-default', 'system-gentle']);
    expect(groups.custom.map((each) => each.id)).toEqual(['cloned-b', 'cloned-a']);
  });

  it('takes the picked path of an open dialog, or null when cancelled', () => {
    expect(pickedPath('/home/u/a.wav')).toBe('/home/u/a.wav');
    expect(pickedPath(['/home/u/b.mp3'])).toBe('/home/u/b.mp3');
    expect(pickedPath([])).toBeNull();
    expect(pickedPath(null)).toBeNull();
  });
});
