import { useCallback, useRef, type Dispatch, type SetStateAction } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { sendEntryToTelegram } from './telegramSend';
import type { ClipboardRow } from './types';
import { useTimedMark } from './useTimedMark';

export type ClipboardAction = 'copy' | 'favorite' | 'send';

// How a view tells the user about its row actions: the menu writes failures to the console, the
// clipboard page shows toasts.
export interface ActionFeedback {
  // The failure of a send when an image entry has no image data.
  missingImage: string;
  onError: (action: ClipboardAction, error: unknown) => void;
  onSending?: () => void;
  onSent?: () => void;
}

function withFavorite<Row extends ClipboardRow>(rows: Row[], id: number, isFavorite: boolean): Row[] {
  return rows.map((row) => (row.id === id ? { ...row, is_favorite: isFavorite } : row));
}

// A row's buttons: copy and send (each marked for a moment) and the favourite flag, which flips at
// once and flips back when the program refuses it.
export function useClipboardActions<Row extends ClipboardRow>(
  setRows: Dispatch<SetStateAction<Row[]>>,
  feedback: ActionFeedback,
) {
  const copied = useTimedMark();
  const sent = useTimedMark();
  const markCopied = copied.mark;
  const markSent = sent.mark;
  const clearSent = sent.clear;
  const latestFeedback = useRef(feedback);
  latestFeedback.current = feedback;

  const copy = useCallback(
    async (row: Row) => {
      playSound('confirmation_001.ogg');
      try {
        await invoke('copy_clipboard_entry', { id: row.id });
        markCopied(row.id);
      } catch (error) {
        latestFeedback.current.onError('copy', error);
      }
    },
    [markCopied],
  );

  const toggleFavorite = useCallback(
    async (row: Row) => {
      playSound('switch_001.ogg');
      const isFavorite = !row.is_favorite;
      setRows((rows) => withFavorite(rows, row.id, isFavorite));
      try {
        await invoke('toggle_clipboard_favorite', { id: row.id, isFavorite });
      } catch (error) {
        setRows((rows) => withFavorite(rows, row.id, row.is_favorite));
        latestFeedback.current.onError('favorite', error);
      }
    },
    [setRows],
  );

  const send = useCallback(
    async (row: Row) => {
      const { missingImage, onSending, onSent, onError } = latestFeedback.current;
      playSound('confirmation_001.ogg');
      markSent(row.id);
      onSending?.();
      try {
        await sendEntryToTelegram(row, missingImage);
        onSent?.();
      } catch (error) {
        clearSent();
        onError('send', error);
      }
    },
    [markSent, clearSent],
  );

  return { copiedId: copied.marked, sentId: sent.marked, copy, toggleFavorite, send };
}
