// What a toast shows for the value it was given.

export type ToastType = 'success' | 'error' | 'info';

export const OBJECT_PLACEHOLDER_TEXT = 'An unexpected error occurred (see console).';
export const BLANK_ERROR_TEXT = 'Unknown error occurred.';

function asText(message: unknown): string {
  if (message instanceof Error) return message.message;
  if (message !== null && typeof message === 'object') {
    try {
      const json = JSON.stringify(message);
      if (json !== undefined) return json;
    } catch {
      // Not convertible (a cycle): the plain conversion stays.
    }
  }
  return String(message);
}

export function toastText(message: unknown, type: ToastType): string {
  const text = asText(message);
  if (type !== 'error') return text;
  if (text === '[object Object]') return OBJECT_PLACEHOLDER_TEXT;
  if (text.trim() === '') return BLANK_ERROR_TEXT;
  return text;
}
