import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../../bridge';
import type { StatsRange } from '../statisticsTypes';
import type { PersonalizationReport, SpeechHistoryEntry, SpeechStatistics, TtsStatistics } from './audioFigures';

export interface SpeechFigures {
  speech: SpeechStatistics;
  tts: TtsStatistics | null;
  personalization: PersonalizationReport | null;
  history: SpeechHistoryEntry[];
}

export type SpeechLoad = { kind: 'loading' } | { kind: 'error'; message: string } | { kind: 'loaded'; figures: SpeechFigures };

const valueOr = <T>(outcome: PromiseSettledResult<T>, fallback: T) => (outcome.status === 'fulfilled' ? outcome.value : fallback);

// The four speech reports, loaded together; only the dictation statistics are required. They are
// read again whenever the window regains the focus or becomes visible.
export function useSpeechStatistics(range: StatsRange): { load: SpeechLoad; reload: () => void } {
  const [load, setLoad] = useState<SpeechLoad>({ kind: 'loading' });
  const [generation, setGeneration] = useState(0);
  const reload = useCallback(() => setGeneration((value) => value + 1), []);

  useEffect(() => {
    let current = true;
    setLoad((previous) => (previous.kind === 'loaded' ? previous : { kind: 'loading' }));
    void Promise.allSettled([
      invoke<SpeechStatistics>('speech_get_statistics', { range }),
      invoke<TtsStatistics>('speech_get_tts_statistics', { range }),
      invoke<PersonalizationReport>('speech_get_personalization_report'),
      invoke<{ entries: SpeechHistoryEntry[] }>('speech_get_history', { page: 1, limit: 5, savedOnly: false }),
    ]).then(([speech, tts, personalization, history]) => {
      if (!current) return;
      if (speech.status === 'rejected') {
        setLoad({ kind: 'error', message: String(speech.reason) });
        return;
      }
      const entries = valueOr(history, { entries: [] }).entries;
      setLoad({
        kind: 'loaded',
        figures: {
          speech: speech.value,
          tts: valueOr(tts, null),
          personalization: valueOr(personalization, null),
          history: Array.isArray(entries) ? entries : [],
        },
      });
    });
    return () => {
      current = false;
    };
  }, [range, generation]);

  useEffect(() => {
    const onVisibility = () => reload();
    window.addEventListener('focus', reload);
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      window.removeEventListener('focus', reload);
      document.removeEventListener('visibilitychange', onVisibility);
    };
  }, [reload]);

  return { load, reload };
}
