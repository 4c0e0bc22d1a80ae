import { useCallback, useState } from 'react';
import { emit, invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { Suggestion } from './types';

export const CREATE_FROM_SUGGESTION_EVENT = 'tavrelo:create-snippet-from-suggestion';

export interface Suggestions {
  suggestions: Suggestion[];
  reload: () => Promise<void>;
  dismiss: (suggestion: Suggestion) => Promise<void>;
  // Hands the text to the main window's editor, then drops the suggestion; `done` runs at once.
  create: (suggestion: Suggestion, done: () => void) => Promise<void>;
}

// Often-typed texts the program proposes to turn into snippets.
export function useSuggestions(showToast: ShowToast): Suggestions {
  const [suggestions, setSuggestions] = useState<Suggestion[]>([]);

  const reload = useCallback(async () => {
    try {
      setSuggestions((await invoke<Suggestion[] | null>('get_recommendations_cmd')) ?? []);
    } catch (error) {
      reportError(error, showToast, 'Load recommendations');
    }
  }, [showToast]);

  const dismiss = useCallback(
    async (suggestion: Suggestion) => {
      try {
        await invoke('dismiss_recommendation_cmd', { clusterHash: suggestion.cluster_hash });
        await reload();
        playSound('back_001.ogg');
      } catch (error) {
        reportError(error, showToast, 'Failed to dismiss recommendation');
      }
    },
    [reload, showToast],
  );

  const create = useCallback(
    async (suggestion: Suggestion, done: () => void) => {
      try {
        await emit(CREATE_FROM_SUGGESTION_EVENT, {
          text: suggestion.representative_text,
          clusterHash: suggestion.cluster_hash,
        });
        void dismiss(suggestion);
        done();
      } catch (error) {
        reportError(error, showToast, 'Failed to create snippet from recommendation');
      }
    },
    [dismiss, showToast],
  );

  return { suggestions, reload, dismiss, create };
}
