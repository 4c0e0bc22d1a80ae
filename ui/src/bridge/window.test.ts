import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('./invoke', () => ({ invokePlugin: vi.fn(async () => true) }));
vi.mock('./events', () => ({ listen: vi.fn(async () => () => {}) }));
const { invokePlugin } = await import('./invoke');
const { listen } = await import('./events');
const { windowByLabel, WINDOW_FOCUS_EVENT } = await import('./window');

describe('window operations', () => {
  afterEach(() => vi.clearAllMocks());

  it.each([
    ['show', 'show'],
    ['hide', 'hide'],
    ['setFocus', 'set_focus'],
    ['close', 'close'],
    ['unminimize', 'unminimize'],
  ] as const)('%s calls plugin:window|%s with the label', async (method, command) => {
    await windowByLabel('main')[method]();
    expect(invokePlugin).toHaveBeenCalledWith('window', command, { label: 'main' });
  });

  it('reports focus changes of its own window only', async () => {
    const seen: boolean[] = [];
    await windowByLabel('main').onFocusChanged((focused) => seen.push(focused));
    const [event, handler] = vi.mocked(listen).mock.calls[0]!;
    expect(event).toBe(WINDOW_FOCUS_EVENT);
    handler({ event, payload: { label: 'magic-menu', focused: true } });
    handler({ event, payload: { label: 'main', focused: false } });
    expect(seen).toEqual([false]);
  });
});
