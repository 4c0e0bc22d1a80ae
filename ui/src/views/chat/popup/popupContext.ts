import { isEmbeddingModelName, isShorthandModelName } from '../../../utils/modelNames';

// What the AI pop-up tells the companion: the captured context of a prompt run, the message
// built around it, and which clipboard text still counts as freshly captured.

// The payload an AI trigger hands the pop-up (parked, sent as "ai-prompt-trigger", or stored by
// the companion sidebar).
export interface PromptPayload {
  prompt: string;
  name?: string;
  keyword?: string;
  imageData?: string | null;
  documentContext?: string | null;
  documentName?: string | null;
  highlightedText?: string;
  pageText?: string;
}

export interface CapturedContext {
  capturedText: string;
  highlightedText: string;
  pageText: string;
  foregroundApp: string;
  // Where the image came from: the trigger's payload or an upload, a screen capture, or none.
  image: 'attached' | 'screen' | 'none';
}

const textField = (value: unknown) => (typeof value === 'string' ? value : '');

// A payload from the program or storage, when it holds a prompt.
export function promptPayloadOf(value: unknown): PromptPayload | null {
  if (value === null || typeof value !== 'object') return null;
  const record = value as Record<string, unknown>;
  if (typeof record.prompt !== 'string' || record.prompt === '') return null;
  return {
    prompt: record.prompt,
    name: textField(record.name),
    keyword: textField(record.keyword),
    imageData: textField(record.imageData) || null,
    documentContext: textField(record.documentContext) || null,
    documentName: textField(record.documentName) || null,
    highlightedText: textField(record.highlightedText),
    pageText: textField(record.pageText),
  };
}

// The document a payload brings, introduced by its name when it has one.
export function payloadDocument(payload: PromptPayload): string | null {
  if (!payload.documentContext) return null;
  return payload.documentName ? `Document "${payload.documentName}":\n${payload.documentContext}` : payload.documentContext;
}

export function contextText(context: CapturedContext): string {
  const parts = [
    context.capturedText && `Captured text:\n${context.capturedText}`,
    context.highlightedText && `Highlighted text:\n${context.highlightedText}`,
    context.pageText && `Page text:\n${context.pageText}`,
    context.foregroundApp && `Foreground app: ${context.foregroundApp}`,
    context.image === 'attached' && 'Visual context: snippet attachment image loaded.',
    context.image === 'screen' && 'Visual context: current screen capture attached.',
  ];
  return parts.filter(Boolean).join('\n\n');
}

export function promptRunMessage(name: string, prompt: string, context: string, document: string | null): string {
  return [
    document && `Attached document context:\n${document}`,
    context && `Captured context:\n${context}`,
    `Saved prompt (${name}):\n${prompt}`,
  ]
    .filter(Boolean)
    .join('\n\n');
}

export const FRESH_CLIPBOARD_MS = 60_000;

// The clipboard text counts when it differs from the last one captured, or was first seen less
// than a minute ago; the same text seen again later is stale.
export class ClipboardFreshness {
  private last: { text: string; firstSeenMs: number } | null = null;

  fresh(text: string, nowMs: number): string {
    if (text === '') return '';
    if (this.last?.text !== text) {
      this.last = { text, firstSeenMs: nowMs };
      return text;
    }
    return nowMs - this.last.firstSeenMs < FRESH_CLIPBOARD_MS ? text : '';
  }
}

// The names of the chat models, without embedding models and the shorthand model.
export function chatModelNames(models: unknown): string[] {
  if (!Array.isArray(models)) return [];
  return models
    .map((model) => (typeof model === 'string' ? model : textField((model as { name?: unknown } | null)?.name)))
    .filter((name) => name !== '' && !isEmbeddingModelName(name) && !isShorthandModelName(name));
}

export type UploadKind = 'pdf' | 'image' | 'text' | 'unsupported';

export function uploadKind(name: string, mimeType: string): UploadKind {
  const lower = name.toLowerCase();
  if (mimeType === 'application/pdf' || lower.endsWith('.pdf')) return 'pdf';
  if (mimeType.startsWith('image/')) return 'image';
  if (mimeType.startsWith('text/') || ['.md', '.markdown', '.txt'].some((ending) => lower.endsWith(ending))) return 'text';
  return 'unsupported';
}

export const PDF_NOT_SUPPORTED = 'PDF uploads are not supported yet. Please upload an image, .md, or .txt file.';
export const TYPE_NOT_SUPPORTED = 'This file type is not supported yet. Please upload an image, .md, or .txt file.';
export const readFailed = (name: string) => `Failed to read ${name}. Please try again.`;
