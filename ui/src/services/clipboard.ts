import { invoke } from '../bridge';

// Pages copy through the program: the web view refuses a page's own clipboard writes on some
// desktops, and the program's write is the one its clipboard history and paste paths know.
export async function copyText(text: string): Promise<void> {
  await invoke('set_clipboard_text', { text });
}
