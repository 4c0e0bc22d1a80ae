import { useCallback, type Dispatch, type SetStateAction } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { bareBase64 } from './labels';
import { IMAGE_TYPE, type ClipboardRow } from './types';
import { useTimedMark } from './useTimedMark';

const IMAGE_NOT_FOUND = 'Could not retrieve image data';

function withFavorite(rows: ClipboardRow[], id: number, isFavorite: boolean): ClipboardRow[] {
  return rows.map((row) => (row.id === id ? { ...row, is_favorite: isFavorite } : row));
}

async function sendToTelegram(row: ClipboardRow): Promise<void> {
  if (row.content_type !== IMAGE_TYPE) {
    await invoke('telegram_send_text', { text: row.content });
    return;
  }
  const data = row.image_data ?? (await invoke<string | null>('get_clipboard_image', { id: row.id }));
  if (!data) throw new Error(IMAGE_NOT_FOUND);
  await invoke('telegram_send_image', { imageBase64: bareBase64(data) });
}

// A row's buttons: copy and send (each marked for a moment) and the favourite flag, which flips at
// once and flips back when the program refuses it. Their failures go to the console only.
export function useClipboardActions(setRows: Dispatch<SetStateAction<ClipboardRow[]>>) {
  const copied = useTimedMark();
  const sent = useTimedMark();
  const markCopied = copied.mark;
  const markSent = sent.mark;
  const clearSent = sent.clear;

  const copy = useCallback(
    async (row: ClipboardRow) => {
      playSound('confirmation_001.ogg');
      try {
        await invoke('copy_clipboard_entry', { id: row.id });
        markCopied(row.id);
      } catch (error) {
        console.error('[ClipboardHistory] Copy clipboard entry:', error);
      }
    },
    [markCopied],
  );

  const toggleFavorite = useCallback(
    async (row: ClipboardRow) => {
      playSound('switch_001.ogg');
      const isFavorite = !row.is_favorite;
      setRows((rows) => withFavorite(rows, row.id, isFavorite));
      try {
        await invoke('toggle_clipboard_favorite', { id: row.id, isFavorite });
      } catch (error) {
        setRows((rows) => withFavorite(rows, row.id, row.is_favorite));
        console.error('[ClipboardHistory] Toggle favorite:', error);
      }
    },
    [setRows],
  );

  const send = useCallback(
    async (row: ClipboardRow) => {
      playSound('confirmation_001.ogg');
      markSent(row.id);
      try {
        await sendToTelegram(row);
      } catch (error) {
        clearSent();
        console.error('[ClipboardHistory] Send to Telegram:', error);
      }
    },
    [markSent, clearSent],
  );

  return { copiedId: copied.marked, sentId: sent.marked, copy, toggleFavorite, send };
}
