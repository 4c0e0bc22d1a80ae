import { afterEach, describe, expect, it, vi } from 'vitest';

const overlay = { setLogicalPosition: vi.fn(async () => {}), show: vi.fn(async () => {}), close: vi.fn(async () => {}) };
const bridge = {
  allWindowLabels: vi.fn(async (): Promise<string[]> => ['main']),
  createWebviewWindow: vi.fn(async () => {}),
  emit: vi.fn(async () => {}),
  listen: vi.fn(async () => () => {}),
  primaryMonitor: vi.fn(async () => ({ position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 }, scaleFactor: 1 })),
  getCurrentWindow: () => ({
    currentMonitor: vi.fn(async () => ({ position: { x: 1920, y: 0 }, size: { width: 2560, height: 1440 }, scaleFactor: 2 })),
  }),
  windowByLabel: vi.fn(() => overlay),
  windowToken: () => 'token',
  MAIN_WINDOW_LABEL: 'main',
};
vi.mock('../../bridge', () => bridge);
const { closeOverlayWindow, overlayLeft, showOverlayWindow, OVERLAY_SHOWN_EVENT } = await import('./overlayWindow');

describe('overlay window', () => {
  afterEach(() => vi.clearAllMocks());

  it.each([
    [1920, 1, 1616],
    [2560, 2, 976],
    [1366, 1.25, 788.8],
  ])('sits 24 px in from the right of a %s px monitor at scale %s', (width, scale, left) => {
    expect(overlayLeft(width, scale)).toBeCloseTo(left);
  });

  it('builds the window once, places it on the current monitor in logical pixels and announces it', async () => {
    vi.useFakeTimers();
    const shown = showOverlayWindow();
    await vi.advanceTimersByTimeAsync(600);
    expect(await shown).toBe(true);
    vi.useRealTimers();
    expect(bridge.createWebviewWindow).toHaveBeenCalledWith('pomodoro-overlay', '/?window=pomodoro-overlay');
    expect(overlay.setLogicalPosition).toHaveBeenCalledWith(960 + 976, 32);
    expect(overlay.show).toHaveBeenCalled();
    expect(bridge.emit).toHaveBeenCalledWith(OVERLAY_SHOWN_EVENT);

    bridge.allWindowLabels.mockResolvedValue(['main', 'pomodoro-overlay']);
    expect(await showOverlayWindow()).toBe(true);
    expect(bridge.createWebviewWindow).toHaveBeenCalledTimes(1);
    await closeOverlayWindow();
    expect(overlay.close).toHaveBeenCalledTimes(1);
  });

  it('logs a failed window operation and answers false', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    bridge.allWindowLabels.mockResolvedValue(['main', 'pomodoro-overlay']);
    overlay.show.mockRejectedValueOnce('Window not found');
    expect(await showOverlayWindow()).toBe(false);
    expect(log).toHaveBeenCalledWith('Failed to show global Pomodoro overlay window:', 'Window not found');
    expect(bridge.emit).not.toHaveBeenCalled();
  });
});
