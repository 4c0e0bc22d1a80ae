import { useCallback, useState } from 'react';
import { announceModels, rescanModels } from './installedModels';
import { downloadModel } from './modelDownload';

export interface DownloadState {
  tag: string | null;
  status: string;
  percentage: number;
  error: string | null;
}

const IDLE: DownloadState = { tag: null, status: '', percentage: 0, error: null };

// One download at a time from the catalogue; its progress, then the fresh model list.
export function useModelDownloads(serverUrl: string) {
  const [state, setState] = useState<DownloadState>(IDLE);
  const start = useCallback(
    async (tag: string): Promise<boolean> => {
      setState({ tag, status: 'Memulai pengunduhan...', percentage: 0, error: null });
      const result = await downloadModel({
        tag,
        serverUrl,
        onProgress: ({ status, percentage }) => setState((current) => ({ ...current, status, percentage })),
      });
      const found = await rescanModels();
      if (found) announceModels(found);
      setState(result.success ? IDLE : { ...IDLE, error: result.error || 'Gagal mengunduh model.' });
      return result.success;
    },
    [serverUrl],
  );
  return { state, start };
}
