import { useCallback, useEffect, useState } from 'react';
import { listen, type UnlistenFn } from '../../bridge';

export const GHOST_SUGGESTION_EVENT = 'ghost-text-suggestion';
export const GHOST_DISMISS_EVENT = 'ghost-text-dismiss';

export interface GhostSuggestion {
  text: string;
  uuid: string;
}

function isSuggestion(payload: unknown): payload is GhostSuggestion {
  const value = payload as Partial<GhostSuggestion> | null;
  return typeof value?.text === 'string' && typeof value.uuid === 'string';
}

// The suggestion the native side last sent; null once dismissed.
export function useGhostSuggestion(): [GhostSuggestion | null, () => void] {
  const [suggestion, setSuggestion] = useState<GhostSuggestion | null>(null);

  useEffect(() => {
    let active = true;
    const stops: UnlistenFn[] = [];
    const keep = (stop: UnlistenFn) => (active ? stops.push(stop) : stop());
    const failed = (error: unknown) => console.error('Failed to listen for ghost suggestions:', error);
    listen(GHOST_SUGGESTION_EVENT, (event: { payload: unknown }) => {
      if (isSuggestion(event.payload)) setSuggestion({ text: event.payload.text, uuid: event.payload.uuid });
    }).then(keep, failed);
    listen(GHOST_DISMISS_EVENT, () => setSuggestion(null)).then(keep, failed);
    return () => {
      active = false;
      stops.forEach((stop) => stop());
    };
  }, []);

  const clear = useCallback(() => setSuggestion(null), []);
  return [suggestion, clear];
}
