import { useEffect, useState } from 'react';
import type { GroupId, TabId } from './types';

// The body's group order, which differs from the tab bar's: expansion comes before general.
export const BODY_ORDER: readonly GroupId[] = ['shortcuts', 'general', 'audio', 'ai', 'sync', 'system'];

// Painted with the first frame of "All"; the heavier groups follow once the deferred flag is set.
const FIRST_PAINT: ReadonlySet<GroupId> = new Set(['shortcuts', 'general']);

// The groups the body shows, in body order. Any non-blank search shows every group: the search
// filters nothing inside the sections.
export function visibleGroups(searchText: string, activeTab: TabId, deferredReady: boolean): GroupId[] {
  if (searchText.trim() !== '') return [...BODY_ORDER];
  if (activeTab !== 'all') return BODY_ORDER.filter((group) => group === activeTab);
  return BODY_ORDER.filter((group) => deferredReady || FIRST_PAINT.has(group));
}

// False on the first paint, true from the next animation frame (a 0 ms timer where the web view
// offers no frames).
export function useDeferredGroupsFlag(): boolean {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    if (typeof requestAnimationFrame === 'function') {
      const frame = requestAnimationFrame(() => setReady(true));
      return () => cancelAnimationFrame(frame);
    }
    const timer = setTimeout(() => setReady(true), 0);
    return () => clearTimeout(timer);
  }, []);
  return ready;
}
