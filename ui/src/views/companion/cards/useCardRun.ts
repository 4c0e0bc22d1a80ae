import { useCallback, useState } from 'react';

export type CardState = 'idle' | 'running' | 'done';

// A card runs once: idle, then running, then done (or back to idle after a failure).
export function useCardRun() {
  const [state, setState] = useState<CardState>('idle');
  const [result, setResult] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const run = useCallback(async (work: () => Promise<string | null>) => {
    setState('running');
    setError(null);
    try {
      const message = await work();
      if (message === null) {
        setState('idle');
        return;
      }
      setResult(message);
      setState('done');
    } catch (failure) {
      setError(String(failure));
      setState('idle');
    }
  }, []);

  return { state, result, error, run };
}

export const runButtonText = (state: CardState, label: string) =>
  state === 'running' ? 'Processing...' : state === 'done' ? '✓ Completed' : label;
