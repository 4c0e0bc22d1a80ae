// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { cardPreview, contentBadge, listPreview, shorten } from './previews';
import type { SnippetSummary } from './types';

const snippet = (fields: Partial<SnippetSummary>): SnippetSummary => ({
  uuid: 'u',
  name: '',
  keyword: 'k',
  snippet: '',
  description: '',
  matching_mode: 'Strict',
  case_sensitivity: 'CaseSensitive',
  enabled: true,
  is_favorite: false,
  ai_generated: false,
  content_type: 'Text',
  ...fields,
});

describe('shorten', () => {
  it.each([
    ['line feeds become blanks and carriage returns go', 'one\r\ntwo\nthree', 100, 'one two three'],
    ['exactly the limit stays whole', 'x'.repeat(60), 60, 'x'.repeat(60)],
    ['one over the limit is cut with an ellipsis', 'x'.repeat(61), 60, `${'x'.repeat(60)}…`],
    ['the cut counts characters, not code units', '😀'.repeat(61), 60, `${'😀'.repeat(60)}…`],
    ['a short emoji text is not cut', '😀'.repeat(40), 60, '😀'.repeat(40)],
  ])('%s', (_, text, limit, expected) => {
    expect(shorten(text, limit)).toBe(expected);
  });
});

describe('previews', () => {
  const long = `${'a'.repeat(70)}\n${'b'.repeat(70)}`;
  it.each<[string, Partial<SnippetSummary>, string, string]>([
    ['Custom with two attachments', { content_type: 'Custom', attachment_count: 2 }, '[custom · 2 items]', '[custom · 2 items]'],
    ['Custom with none', { content_type: 'Custom', attachment_count: 0 }, '[custom · 0 items]', '[custom · 0 items]'],
    ['Image with two attachments', { content_type: 'Image', attachment_count: 2 }, '[image · 2 items]', '[image]'],
    ['Image with one', { content_type: 'Image', attachment_count: 1 }, '[image]', '[image]'],
    ['Audio with its file type', { content_type: 'Audio', file_type: 'mp3', snippet: 'hi' }, '[mp3]', 'hi'],
    ['Audio without one', { content_type: 'AudioWithText', snippet: 'hi' }, '[audio]', 'hi'],
    ['Video without a file type', { content_type: 'Video' }, '[video]', ''],
    ['File with its type', { content_type: 'TextWithFile', file_type: 'pdf' }, '[pdf]', '[file]'],
    ['File without one', { content_type: 'File' }, '[file]', '[file]'],
    ['Both with three attachments', { content_type: 'Both', attachment_count: 3 }, '[both · 3 items]', ''],
    ['long text', { snippet: long }, `${'a'.repeat(70)} ${'b'.repeat(29)}…`, `${'a'.repeat(60)}…`],
  ])('%s', (_, fields, list, card) => {
    expect(listPreview(snippet(fields))).toBe(list);
    expect(cardPreview(snippet(fields))).toBe(card);
  });
});

describe('contentBadge', () => {
  it.each<[Partial<SnippetSummary>, { icon: string; title: string } | null]>([
    [{ content_type: 'Text' }, null],
    [{ content_type: 'RichText' }, null],
    [{ content_type: 'Both' }, { icon: '📝🖼️', title: 'Text + Image' }],
    [{ content_type: 'VideoWithText' }, { icon: '📝🎬', title: 'Text + Video' }],
    [{ content_type: 'Custom', attachment_count: 3 }, { icon: '🎨 3', title: 'Custom · 3 attachments' }],
    [{ content_type: 'Custom', attachment_count: 0 }, { icon: '🎨', title: 'Custom · 0 attachments' }],
  ])('%j', (fields, expected) => {
    expect(contentBadge(snippet(fields))).toEqual(expected);
  });
});
