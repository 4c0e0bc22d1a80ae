import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('../bridge', () => ({ openUrl: vi.fn() }));
const { openUrl } = await import('../bridge');
const { openExternalUrl } = await import('./openExternalUrl');

describe('openExternalUrl', () => {
  afterEach(() => vi.mocked(openUrl).mockReset());

  it.each([
    ['a javascript address', 'javascript:alert(1)'],
    ['a file address', 'file:///etc/passwd'],
    ['an address with credentials', 'https://user:secret@example.com'],
    ['a text that is no address', 'not a url'],
    ['an empty text', ''],
    ['a non-text value', 42],
  ])('refuses %s silently', async (_, address) => {
    const open = vi.spyOn(window, 'open');
    await openExternalUrl(address);
    expect(openUrl).not.toHaveBeenCalled();
    expect(open).not.toHaveBeenCalled();
  });

  it('hands a trimmed https address to the opener', async () => {
    vi.mocked(openUrl).mockResolvedValue(undefined);
    await openExternalUrl('  https://example.com/a?b=1  ');
    expect(openUrl).toHaveBeenCalledWith('https://example.com/a?b=1');
  });

  it('falls back to the web view when the opener fails', async () => {
    vi.mocked(openUrl).mockRejectedValue('Command plugin:opener|open_url not allowed by ACL');
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openExternalUrl('http://example.com');
    expect(open).toHaveBeenCalledWith('http://example.com', '_blank', 'noopener,noreferrer');
  });

  it('logs when the fallback throws too', async () => {
    vi.mocked(openUrl).mockRejectedValue('no');
    vi.spyOn(window, 'open').mockImplementation(() => {
      throw new Error('blocked');
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await openExternalUrl('https://example.com');
    expect(error).toHaveBeenCalledWith('Failed to open URL in browser fallback:', expect.any(Error));
  });
});
