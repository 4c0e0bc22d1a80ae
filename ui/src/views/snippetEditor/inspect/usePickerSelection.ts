import { useEffect, useRef } from 'react';
import { listen, type UnlistenFn } from '../../../bridge';
import type { InspectedSelection } from '../types';

export const INSPECT_ELEMENT_SELECTED_EVENT = 'tavrelo:inspect-element-selected';

function readSelection(payload: unknown): InspectedSelection | null {
  if (payload === null || typeof payload !== 'object') return null;
  const { url, selector, content } = payload as Record<string, unknown>;
  if (typeof url !== 'string' || typeof selector !== 'string') return null;
  return { url, selector, content: typeof content === 'string' ? content : '' };
}

// Calls `onSelected` for every element chosen in the live-page picker, for as long as the caller
// is mounted (shown or not).
export function usePickerSelection(onSelected: (selection: InspectedSelection) => void): void {
  const latest = useRef(onSelected);
  latest.current = onSelected;

  useEffect(() => {
    let active = true;
    let unlisten: UnlistenFn | null = null;
    listen(INSPECT_ELEMENT_SELECTED_EVENT, ({ payload }) => {
      const selection = readSelection(payload);
      if (selection) latest.current(selection);
    }).then(
      (stop) => (active ? (unlisten = stop) : stop()),
      (error: unknown) => console.error('Failed to listen for picked elements:', error),
    );
    return () => {
      active = false;
      unlisten?.();
    };
  }, []);
}
