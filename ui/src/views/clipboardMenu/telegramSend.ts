import { invoke } from '../../bridge';
import { bareBase64 } from './labels';
import { IMAGE_TYPE, type ClipboardRow } from './types';

// Sends an entry to the paired Telegram chat: a text as text, an image as its bare base64 (the
// row's own data, else the stored one). `missingImage` is the failure when neither exists.
export async function sendEntryToTelegram(row: ClipboardRow, missingImage: string): Promise<void> {
  if (row.content_type !== IMAGE_TYPE) {
    await invoke('telegram_send_text', { text: row.content });
    return;
  }
  const data = row.image_data || (await invoke<string | null>('get_clipboard_image', { id: row.id }));
  if (!data) throw new Error(missingImage);
  await invoke('telegram_send_image', { imageBase64: bareBase64(data) });
}
