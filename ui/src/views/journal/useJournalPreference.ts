import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../bridge';

// A journal preference picked on the page; the stored text wins over the default once read.
export function useJournalPreference(key: string, fallback: string) {
  const [value, setValue] = useState(fallback);
  useEffect(() => {
    let active = true;
    invoke<string | null>('get_preference', { key })
      .then((stored) => {
        if (active && typeof stored === 'string') setValue(stored);
      })
      .catch((error: unknown) => console.debug(`Preference ${key} not read:`, error));
    return () => {
      active = false;
    };
  }, [key]);

  const choose = useCallback(
    async (next: string) => {
      setValue(next);
      await invoke('set_preference', { key, value: next });
    },
    [key],
  );
  return [value, choose] as const;
}
