import { useCallback, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { FETCH_LIMIT, type DownloadedFile } from './types';

export interface DownloadList {
  files: DownloadedFile[];
  loading: boolean;
  error: string | null;
  selected: number;
  setSelected: (index: number) => void;
  // Asks for the files matching `search`; `forceRefresh` has the program walk the folder first.
  fetch: (search: string, forceRefresh: boolean) => Promise<void>;
}

const asText = (error: unknown) => (error instanceof Error ? error.message : String(error));

// The listed files and the state of their fetch. Only the answer to the latest fetch is used: an
// older one that answers late is dropped, so a slow forced walk never replaces newer search rows.
export function useDownloadList(): DownloadList {
  const [files, setFiles] = useState<DownloadedFile[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [selected, setSelected] = useState(0);
  const latestFetch = useRef(0);

  const fetch = useCallback(async (search: string, forceRefresh: boolean) => {
    const fetchId = ++latestFetch.current;
    const isLatest = () => fetchId === latestFetch.current;
    setLoading(true);
    setError(null);
    try {
      const answer = await invoke<DownloadedFile[] | null>('fetch_downloads', {
        search: search === '' ? null : search,
        offset: 0,
        limit: FETCH_LIMIT,
        forceRefresh,
      });
      if (!isLatest()) return;
      setFiles(answer ?? []);
      setSelected(0);
    } catch (failure) {
      if (!isLatest()) return;
      console.error('Failed to fetch downloads:', failure);
      setError(asText(failure));
    } finally {
      if (isLatest()) setLoading(false);
    }
  }, []);

  return { files, loading, error, selected, setSelected, fetch };
}
