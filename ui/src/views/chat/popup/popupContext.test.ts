import { describe, expect, it } from 'vitest';
import {
  chatModelNames,
  ClipboardFreshness,
  contextText,
  payloadDocument,
  promptPayloadOf,
  promptRunMessage,
  uploadKind,
} from './popupContext';

describe('the clipboard text a prompt run counts', () => {
  it('counts a new text, the same text within a minute, and not the same text a minute or more later', () => {
    const clipboard = new ClipboardFreshness();
    expect(clipboard.fresh('invoice 42', 0)).toBe('invoice 42');
    expect(clipboard.fresh('invoice 42', 59_999)).toBe('invoice 42');
    expect(clipboard.fresh('invoice 42', 60_000)).toBe('');
    expect(clipboard.fresh('invoice 43', 61_000)).toBe('invoice 43');
    expect(clipboard.fresh('', 62_000)).toBe('');
  });
});

describe('the message of a prompt run', () => {
  it('joins the non-empty context parts and puts document and context before the saved prompt', () => {
    const context = contextText({
      capturedText: 'copied',
      highlightedText: '',
      pageText: 'page',
      foregroundApp: 'notepad.exe',
      image: 'screen',
    });
    expect(context).toBe(
      'Captured text:\ncopied\n\nPage text:\npage\n\nForeground app: notepad.exe\n\nVisual context: current screen capture attached.',
    );
    expect(promptRunMessage('Sum', 'Summarize.', context, 'Document "a.md":\nA')).toBe(
      `Attached document context:\nDocument "a.md":\nA\n\nCaptured context:\n${context}\n\nSaved prompt (Sum):\nSummarize.`,
    );
    expect(promptRunMessage('Sum', 'Summarize.', '', null)).toBe('Saved prompt (Sum):\nSummarize.');
  });

  it('says where an image came from', () => {
    const bare = { capturedText: '', highlightedText: '', pageText: '', foregroundApp: '' };
    expect(contextText({ ...bare, image: 'attached' })).toBe('Visual context: snippet attachment image loaded.');
    expect(contextText({ ...bare, image: 'none' })).toBe('');
  });

  it('takes a payload only with a prompt, and names its document when it has a name', () => {
    expect(promptPayloadOf(null)).toBeNull();
    expect(promptPayloadOf({ prompt: '' })).toBeNull();
    const payload = promptPayloadOf({ prompt: 'p', documentContext: 'body', documentName: 'spec.md', imageData: null })!;
    expect(payloadDocument(payload)).toBe('Document "spec.md":\nbody');
    expect(payloadDocument({ ...payload, documentName: null })).toBe('body');
    expect(payload.imageData).toBeNull();
  });
});

describe('the pop-up', () => {
  it('lists chat models only', () => {
    expect(
      chatModelNames([{ name: 'llama3.2' }, 'nomic-embed-text', { name: 'MXBAI-large' }, 'x/tavrelo-qwen-1.5b', 'qwen2.5:7b', { size: 1 }]),
    ).toEqual(['llama3.2', 'qwen2.5:7b']);
    expect(chatModelNames(null)).toEqual([]);
  });

  it.each([
    ['manual.pdf', 'application/pdf', 'pdf'],
    ['scan.PDF', '', 'pdf'],
    ['shot.png', 'image/png', 'image'],
    ['notes.markdown', '', 'text'],
    ['notes.txt', '', 'text'],
    ['data.csv', 'text/csv', 'text'],
    ['table.xlsx', 'application/vnd.ms-excel', 'unsupported'],
  ])('treats the upload %s (%s) as %s', (name, mime, kind) => {
    expect(uploadKind(name, mime)).toBe(kind);
  });
});
