import { describe, expect, it, vi } from 'vitest';

vi.mock('./invoke', () => ({ invokePlugin: vi.fn() }));
const { invokePlugin } = await import('./invoke');
const { readFile } = await import('./fs');

describe('readFile', () => {
  it('asks for the path and hands back the bytes as a Uint8Array', async () => {
    vi.mocked(invokePlugin).mockResolvedValueOnce([0, 137, 255]);
    const bytes = await readFile('/home/u/a.png');
    expect(invokePlugin).toHaveBeenCalledWith('fs', 'read_file', { path: '/home/u/a.png' });
    expect(bytes).toBeInstanceOf(Uint8Array);
    expect(Array.from(bytes)).toEqual([0, 137, 255]);
  });

  it('passes a refusal on unchanged', async () => {
    vi.mocked(invokePlugin).mockRejectedValueOnce('Only files dropped on this window may be read');
    await expect(readFile('/etc/passwd')).rejects.toBe('Only files dropped on this window may be read');
  });
});
