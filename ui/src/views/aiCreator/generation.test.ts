// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => ({ invoke: vi.fn() }));
const { invoke } = await import('../../bridge');
const { generationInput, requestMetadata } = await import('./generation');

describe('requestMetadata', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('fails with the timeout text after 30 s without an answer', async () => {
    vi.mocked(invoke).mockReturnValue(new Promise(() => {}));
    const request = requestMetadata('text');
    const settled = expect(request).rejects.toThrow('AI generation timeout');
    await vi.advanceTimersByTimeAsync(29_999);
    expect(vi.getTimerCount()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    await settled;
  });

  it('clears its timer once the model answers', async () => {
    vi.mocked(invoke).mockResolvedValue('{"keyword": "k"}');
    await expect(requestMetadata('text')).resolves.toBe('{"keyword": "k"}');
    expect(vi.mocked(invoke)).toHaveBeenCalledWith('generate_snippet_metadata', { content: 'text' });
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('generationInput', () => {
  const file = (name: string, type: 'image' | 'file', fileType: string) => ({
    id: name,
    bytes: new Uint8Array(),
    name,
    size: 0,
    type,
    fileType,
  });

  it.each([
    ['text only', ' Hi ', [], 'Hi', 'Hi'],
    ['no text, one image', '', [file('a.png', 'image', 'png')], 'a.png', 'a.png\n\nAttached files (1):\n- a.png (image, png)'],
    [
      'text and two files, one without extension',
      'Doc',
      [file('a.png', 'image', 'png'), file('README', 'file', '')],
      'Doc',
      'Doc\n\nAttached files (2):\n- a.png (image, png)\n- README (file, unknown)',
    ],
  ])('%s', (_, prompt, attachments, baseText, question) => {
    expect(generationInput(prompt, attachments)).toEqual({ baseText, question });
  });
});
