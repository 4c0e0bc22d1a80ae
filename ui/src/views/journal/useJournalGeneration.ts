import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import { useProgramEvent } from '../../services/useProgramEvent';
import { activityErrorText } from '../../utils/activityErrors';
import { readGenerationOutcome } from './journalModel';

// "Generate now": asks whether a generation runs, starts one, and waits for its completion event.
export function useJournalGeneration(onFinished: () => void) {
  const [generating, setGenerating] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const refresh = useCallback(async () => {
    try {
      setGenerating((await invoke<boolean>('is_journal_generating')) === true);
    } catch (failure) {
      setGenerating(false);
      setError(activityErrorText(failure));
    }
  }, []);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  useProgramEvent('journal-generation-complete', (payload) => {
    const outcome = readGenerationOutcome(payload);
    setGenerating(false);
    setError(outcome.success ? null : activityErrorText(outcome.error ?? 'Journal generation failed'));
    onFinished();
  });

  const generate = useCallback(async () => {
    setError(null);
    setGenerating(true);
    try {
      await invoke('trigger_journal_generation');
    } catch (failure) {
      setGenerating(false);
      setError(activityErrorText(failure));
    }
  }, []);

  return { generating, error, generate };
}
