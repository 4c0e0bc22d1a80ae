import type { ShowToast } from '../services/toast';

// Classification and wording of errors of AI requests and other operations.

export type AiErrorType = 'rate_limit' | 'quota_exceeded' | 'network_unavailable' | 'unknown';

export interface AiErrorClassification {
  type: AiErrorType;
  isLimitError: boolean;
  userTitle: string;
  userMessage: string;
  rawMessage: string;
}

const LIMIT_MARKERS = [
  '429', '402', 'quota', 'rate limit', 'rate_limit', 'exceeded', 'out of credit', 'insufficient_quota',
  'token limit', 'too many requests', 'limit reached', 'resource_exhausted',
];
const UNAVAILABLE_MARKERS = [
  'networkerror', 'failed to fetch', 'connection refused', '503', 'notinstalled', 'unavailable', 'not available',
  'not_available',
];

const LIMIT_TITLE = 'AI Quota / Limit Exceeded';
const LIMIT_MESSAGE =
  '⚠️ AI Quota / Limit Exceeded: You have reached your usage limit or token quota for AI requests. Please wait until your quota resets or update your model settings.';
const UNAVAILABLE_TITLE = 'AI Service Unavailable';
const UNAVAILABLE_MESSAGE =
  '📶 AI Service Unavailable: Unable to connect to the AI model daemon. Please verify that Ollama or your local AI service is running.';
const MODEL_ERROR_TITLE = 'AI Model Error';
const MODEL_ERROR_MESSAGE =
  '🔧 AI Model Error: The configured AI model returned a server error. Check Settings → AI Configuration to select an available model, or verify your Ollama service has the correct model pulled.';

export const UNEXPECTED_ERROR = 'An unexpected error occurred.';
const MAX_SANITIZED_LENGTH = 200;

function rawText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  if (error !== null && typeof error === 'object') {
    try {
      return JSON.stringify(error) ?? '';
    } catch {
      return '';
    }
  }
  return '';
}

const containsAny = (text: string, markers: readonly string[]) => markers.some((marker) => text.includes(marker));

export function sanitizeErrorMessage(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : UNEXPECTED_ERROR;
  // Local paths ("/…" or "C:\…") up to the next white space, comma or semicolon.
  let text = message.replace(/(?:\/|[A-Za-z]:\\)[^\s,;]*/g, '<path>');
  if (text.length > MAX_SANITIZED_LENGTH) text = `${text.slice(0, MAX_SANITIZED_LENGTH)}…`;
  return text === '' ? UNEXPECTED_ERROR : text;
}

export function classifyAiError(error: unknown): AiErrorClassification {
  const rawMessage = rawText(error);
  const lower = rawMessage.toLowerCase();
  if (containsAny(lower, LIMIT_MARKERS)) {
    return {
      type: lower.includes('rate') ? 'rate_limit' : 'quota_exceeded',
      isLimitError: true,
      userTitle: LIMIT_TITLE,
      userMessage: LIMIT_MESSAGE,
      rawMessage,
    };
  }
  if (containsAny(lower, UNAVAILABLE_MARKERS)) {
    return { type: 'network_unavailable', isLimitError: false, userTitle: UNAVAILABLE_TITLE, userMessage: UNAVAILABLE_MESSAGE, rawMessage };
  }
  if (lower.includes('500') || lower.includes('internal server error') || (lower.includes('model') && lower.includes('not found'))) {
    return { type: 'network_unavailable', isLimitError: false, userTitle: MODEL_ERROR_TITLE, userMessage: MODEL_ERROR_MESSAGE, rawMessage };
  }
  return { type: 'unknown', isLimitError: false, userTitle: 'AI Request Failed', userMessage: sanitizeErrorMessage(error), rawMessage };
}

export function reportError(error: unknown, showToast: ShowToast, context = 'Operation failed'): void {
  console.error(`[Tavrelo] ${context}:`, error);
  const classification = classifyAiError(error);
  const message = classification.isLimitError ? classification.userMessage : sanitizeErrorMessage(error);
  showToast(`${context}: ${message}`, 'error');
}
