import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import type { Recommendation } from './historyTypes';

// Texts the user copies again and again, offered as snippets until dismissed.
export function useRecommendations(report: (error: unknown, context: string) => void) {
  const [recommendations, setRecommendations] = useState<Recommendation[]>([]);

  useEffect(() => {
    let alive = true;
    invoke<Recommendation[] | null>('get_recommendations_cmd').then(
      (found) => alive && setRecommendations(found ?? []),
      (error: unknown) => console.error('[ClipboardPage] Load recommendations:', error),
    );
    return () => {
      alive = false;
    };
  }, []);

  const dismiss = useCallback(
    async (clusterHash: string) => {
      try {
        await invoke('dismiss_recommendation_cmd', { clusterHash });
        setRecommendations((current) => current.filter((each) => each.cluster_hash !== clusterHash));
      } catch (error) {
        report(error, 'Failed to dismiss suggestion');
      }
    },
    [report],
  );

  return { recommendations, dismiss };
}
