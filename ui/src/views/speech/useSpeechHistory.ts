import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { historyRequest, type HistoryFilter } from './speechPageModel';
import type { PaginatedSpeechHistory, SpeechHistoryRow } from './speechTypes';

export interface SpeechHistoryState {
  entries: SpeechHistoryRow[];
  total: number;
  hasMore: boolean;
  loading: boolean;
  loadMore: () => void;
  reload: () => void;
  toggleSaved: (id: number) => Promise<void>;
  remove: (id: number) => Promise<void>;
  removeAll: (includeSaved: boolean) => Promise<void>;
}

// The history list under a filter: its first page on every filter change, further pages on
// request. An answer for a filter that has changed since is dropped.
export function useSpeechHistory(filter: HistoryFilter, report: (error: unknown, context: string) => void) {
  const [entries, setEntries] = useState<SpeechHistoryRow[]>([]);
  const [total, setTotal] = useState(0);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(false);
  const page = useRef(1);
  const generation = useRef(0);

  const load = useCallback(
    async (pageNumber: number) => {
      const asked = ++generation.current;
      setLoading(true);
      try {
        const answer = await invoke<PaginatedSpeechHistory>('speech_get_history', historyRequest(filter, pageNumber));
        if (asked !== generation.current) return;
        page.current = pageNumber;
        setEntries((shown) => (pageNumber === 1 ? answer.entries : [...shown, ...answer.entries]));
        setTotal(answer.total);
        setHasMore(answer.has_more);
      } catch (error) {
        if (asked === generation.current) report(error, 'Load speech history');
      } finally {
        if (asked === generation.current) setLoading(false);
      }
    },
    [filter, report],
  );

  useEffect(() => {
    void load(1);
  }, [load]);

  const reload = useCallback(() => void load(1), [load]);
  const loadMore = useCallback(() => void load(page.current + 1), [load]);

  const toggleSaved = useCallback(
    async (id: number) => {
      try {
        const saved = await invoke<boolean>('speech_toggle_history_saved', { id });
        setEntries((shown) => shown.map((entry) => (entry.id === id ? { ...entry, saved } : entry)));
      } catch (error) {
        report(error, 'Bookmark entry');
      }
    },
    [report],
  );

  const remove = useCallback(
    async (id: number) => {
      try {
        await invoke('speech_delete_history_entry', { id });
        setEntries((shown) => shown.filter((entry) => entry.id !== id));
        setTotal((count) => Math.max(0, count - 1));
      } catch (error) {
        report(error, 'Delete entry');
      }
    },
    [report],
  );

  const removeAll = useCallback(
    async (includeSaved: boolean) => {
      try {
        await invoke('speech_delete_all_history', { includeSaved });
      } catch (error) {
        report(error, 'Delete history');
      }
      await load(1);
    },
    [load, report],
  );

  return { entries, total, hasMore, loading, loadMore, reload, toggleSaved, remove, removeAll } satisfies SpeechHistoryState;
}
