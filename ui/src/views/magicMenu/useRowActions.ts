import { useCallback, useEffect, useRef, useState, type Dispatch, type SetStateAction } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { SnippetRow } from './types';

export const COPIED_MARK_MS = 1500;

function withFavorite(rows: SnippetRow[], uuid: string, isFavorite: boolean): SnippetRow[] {
  return rows.map((row) => (row.uuid === uuid ? { ...row, is_favorite: isFavorite } : row));
}

// What a row offers: copy (marked as copied for a moment) and the favourite flag, which flips
// at once and flips back when the program refuses it.
export function useRowActions(showToast: ShowToast, setRows: Dispatch<SetStateAction<SnippetRow[]>>) {
  const [copiedUuid, setCopiedUuid] = useState<string | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
    },
    [],
  );

  const copy = useCallback(
    async (uuid: string) => {
      try {
        await invoke('copy_magic_snippet', { uuid });
      } catch (error) {
        reportError(error, showToast, 'Failed to copy snippet');
        return;
      }
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
      setCopiedUuid(uuid);
      copiedTimer.current = setTimeout(() => {
        copiedTimer.current = null;
        setCopiedUuid(null);
      }, COPIED_MARK_MS);
    },
    [showToast],
  );

  const toggleFavorite = useCallback(
    async (row: SnippetRow) => {
      playSound('switch_001.ogg');
      const isFavorite = !row.is_favorite;
      setRows((rows) => withFavorite(rows, row.uuid, isFavorite));
      try {
        await invoke('toggle_snippet_favorite', { uuid: row.uuid, isFavorite });
      } catch (error) {
        setRows((rows) => withFavorite(rows, row.uuid, row.is_favorite));
        reportError(error, showToast, 'Failed to toggle favorite');
      }
    },
    [setRows, showToast],
  );

  return { copiedUuid, copy, toggleFavorite };
}
