import { describe, expect, it, vi } from 'vitest';

vi.mock('./invoke', () => ({ invokePlugin: vi.fn() }));
const { invokePlugin } = await import('./invoke');
const { readFile, readTextFile, writeTextFile } = await import('./fs');

describe('readFile', () => {
  it.each([
    ['raw bytes', new Uint8Array([0, 137, 255]).buffer],
    ['a list of numbers', [0, 137, 255]],
  ])('hands back %s as a Uint8Array', async (_shape, reply) => {
    vi.mocked(invokePlugin).mockResolvedValueOnce(reply);
    const bytes = await readFile('/home/u/a.png');
    expect(invokePlugin).toHaveBeenLastCalledWith('fs', 'read_file', { path: '/home/u/a.png' });
    expect(bytes).toBeInstanceOf(Uint8Array);
    expect(Array.from(bytes)).toEqual([0, 137, 255]);
  });

  it('passes a refusal on unchanged', async () => {
    vi.mocked(invokePlugin).mockRejectedValueOnce('Only files dropped on this window may be read');
    await expect(readFile('/etc/passwd')).rejects.toBe('Only files dropped on this window may be read');
  });
});

describe('text files', () => {
  it('reads a text file by its path', async () => {
    vi.mocked(invokePlugin).mockResolvedValueOnce('keyword,content');
    expect(await readTextFile('/home/u/snippets.csv')).toBe('keyword,content');
    expect(invokePlugin).toHaveBeenLastCalledWith('fs', 'read_text_file', { path: '/home/u/snippets.csv' });
  });

  it('writes the contents to the path and passes a refusal on', async () => {
    vi.mocked(invokePlugin).mockResolvedValueOnce(null);
    await writeTextFile('/home/u/cheatsheet.html', '<h1>Snippets</h1>');
    expect(invokePlugin).toHaveBeenLastCalledWith('fs', 'write_text_file', {
      path: '/home/u/cheatsheet.html',
      contents: '<h1>Snippets</h1>',
    });
    vi.mocked(invokePlugin).mockRejectedValueOnce('Only files inside the data folder may be written');
    await expect(writeTextFile('/etc/x', 'y')).rejects.toBe('Only files inside the data folder may be written');
  });
});
