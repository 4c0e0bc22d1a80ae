import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import { activityErrorText, meansNoActivityYet } from '../../utils/activityErrors';
import { journalQueryArgs, type JournalEntry, type JournalFilter } from './journalModel';

// The listed journals for the current filter; every change reloads from the program. `noActivity`:
// tracking was never turned on, so there is nothing to list (not a fault).
export function useJournalEntries(filter: JournalFilter) {
  const [entries, setEntries] = useState<JournalEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [noActivity, setNoActivity] = useState(false);

  const reload = useCallback(async () => {
    setLoading(true);
    try {
      setEntries(await invoke<JournalEntry[]>('get_journal_entries', journalQueryArgs(filter)));
      setError(null);
      setNoActivity(false);
    } catch (failure) {
      setEntries([]);
      setNoActivity(meansNoActivityYet(failure));
      setError(meansNoActivityYet(failure) ? null : activityErrorText(failure));
    } finally {
      setLoading(false);
    }
  }, [filter]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { entries, loading, error, noActivity, reload };
}
