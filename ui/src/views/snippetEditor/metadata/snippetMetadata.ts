import { invoke } from '../../../bridge';
import { firstLineName } from '../../aiCreator/metadata';

// A title, description and keyword for a prepared snippet, asked of the local model.

export interface SnippetMetadata {
  title?: string;
  description?: string;
  keyword?: string;
  group?: string;
}

const textOrUndefined = (value: unknown) => (typeof value === 'string' ? value : undefined);

// The reply's object between its first "{" and its last "}"; null when it holds none that parses.
export function parseMetadataReply(reply: string): SnippetMetadata | null {
  const open = reply.indexOf('{');
  const close = reply.lastIndexOf('}');
  const candidate = open >= 0 && close > open ? reply.slice(open, close + 1) : reply;
  let parsed: unknown;
  try {
    parsed = JSON.parse(candidate);
  } catch {
    return null;
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return null;
  const fields = parsed as Record<string, unknown>;
  const keywords = 'keyword' in fields ? [fields.keyword] : Array.isArray(fields.keywords) ? fields.keywords : [];
  return {
    title: textOrUndefined(fields.name) ?? textOrUndefined(fields.title),
    description: textOrUndefined(fields.description),
    keyword: textOrUndefined(keywords[0]),
    group: textOrUndefined(fields.group),
  };
}

// Null when the model server is off, has no model, fails, or answers with nothing usable.
export async function requestMetadata(text: string): Promise<SnippetMetadata | null> {
  try {
    if (!(await invoke<boolean>('ollama_status'))) return null;
    const models = await invoke<unknown[] | null>('ollama_models');
    if (!Array.isArray(models) || models.length === 0) return null;
    const reply = await invoke<unknown>('generate_snippet_metadata', { content: text });
    return typeof reply === 'string' ? parseMetadataReply(reply) : null;
  } catch {
    return null;
  }
}

// The first characters of the trimmed text's first line, or null when that line is empty.
export function fallbackTitle(text: string): string | null {
  return firstLineName(text.trim()) || null;
}
