import { openUrl } from '../bridge';

// Opens an http or https address without credentials in the default browser; anything else is
// refused silently.
export async function openExternalUrl(address: unknown): Promise<void> {
  if (typeof address !== 'string' || address === '') return;
  const trimmed = address.trim();
  let url: URL;
  try {
    url = new URL(trimmed);
  } catch {
    return;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return;
  if (url.username || url.password) return;
  try {
    await openUrl(trimmed);
  } catch {
    try {
      window.open(trimmed, '_blank', 'noopener,noreferrer');
    } catch (error) {
      console.error('Failed to open URL in browser fallback:', error);
    }
  }
}
