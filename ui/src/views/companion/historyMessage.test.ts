// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { sessionDate, splitUserMessage } from './historyMessage';

describe('a stored user message as shown', () => {
  it.each([
    [
      'Captured context:\nFoo\n\nSaved prompt (Sum):\nhello there',
      { promptName: 'Prompt: Sum', context: 'Captured context:\nFoo', message: 'hello there' },
    ],
    ['Just a question', { promptName: null, context: '', message: 'Just a question' }],
    [
      'Foreground app: Code\n"C:\\Users\\me\\a.txt"\n\nWhat is this?',
      { promptName: null, context: 'Foreground app: Code\n"C:\\Users\\me\\a.txt"', message: 'What is this?' },
    ],
    [
      'Document "notes.md":\nline\nQuestion',
      { promptName: null, context: 'Document "notes.md":', message: 'line\nQuestion' },
    ],
    ['\nHello', { promptName: null, context: '', message: 'Hello' }],
  ])('%j', (content, shown) => {
    expect(splitUserMessage(content)).toEqual(shown);
  });

  it('reads the database time as UTC and other texts as given', () => {
    expect(sessionDate('2026-03-01 10:20:30')?.toISOString()).toBe('2026-03-01T10:20:30.000Z');
    expect(sessionDate('2026-03-01T10:20:30+01:00')?.toISOString()).toBe('2026-03-01T09:20:30.000Z');
    expect(sessionDate('soon')).toBeNull();
  });
});
