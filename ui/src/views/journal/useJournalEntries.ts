import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import { errorText, journalQueryArgs, type JournalEntry, type JournalFilter } from './journalModel';

// The listed journals for the current filter; every change reloads from the program.
export function useJournalEntries(filter: JournalFilter) {
  const [entries, setEntries] = useState<JournalEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);

  const reload = useCallback(async () => {
    setLoading(true);
    try {
      setEntries(await invoke<JournalEntry[]>('get_journal_entries', journalQueryArgs(filter)));
      setError(null);
    } catch (failure) {
      setEntries([]);
      setError(errorText(failure));
    } finally {
      setLoading(false);
    }
  }, [filter]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { entries, loading, error, reload };
}
