// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { visibleGroups } from './groupRules';
import type { TabId } from './types';

const EVERY_GROUP = ['shortcuts', 'general', 'audio', 'ai', 'sync', 'system'];

describe('visibleGroups', () => {
  it.each<[string, string, TabId, boolean, string[]]>([
    ['"All" before the first frame paints the two first groups', '', 'all', false, ['shortcuts', 'general']],
    ['"All" after the first frame paints every group in body order', '', 'all', true, EVERY_GROUP],
    ['a tab shows its own group only', '', 'general', false, ['general']],
    ['a tab is not widened by the deferred flag', '', 'sync', true, ['sync']],
    ['any non-blank search shows every group, whatever the tab', 'x', 'general', false, EVERY_GROUP],
    ['a search is trimmed before it counts', '  shortcut ', 'audio', false, EVERY_GROUP],
    ['a search of white space only leaves the tab', ' \t ', 'system', true, ['system']],
    ['a blank search on "All" waits for the flag like no search', '   ', 'all', false, ['shortcuts', 'general']],
  ])('%s', (_case, search, tab, deferredReady, expected) => {
    expect(visibleGroups(search, tab, deferredReady)).toEqual(expected);
  });
});
