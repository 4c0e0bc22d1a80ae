import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../i18n';

vi.mock('../../bridge', () => ({
  invoke: vi.fn(),
  checkForUpdate: vi.fn(),
  downloadAndInstallUpdate: vi.fn(),
  relaunch: vi.fn(),
  dialog: { confirm: vi.fn() },
}));
const bridge = await import('../../bridge');
const { useServerStatus, STATUS_POLL_MS } = await import('./useServerStatus');
const { useAutoUpdater, FIRST_CHECK_MS, CHECK_INTERVAL_MS } = await import('./useAutoUpdater');

const invoked = () => vi.mocked(bridge.invoke).mock.calls.map(([command]) => command);
// Lets the awaited command answers settle without moving the clock.
const settle = () => act(async () => await vi.advanceTimersByTimeAsync(0));

beforeEach(() => {
  vi.useFakeTimers();
  vi.clearAllMocks();
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('useServerStatus', () => {
  it('starts the client once, then checks 15 s after each check has finished', async () => {
    let online = false;
    vi.mocked(bridge.invoke).mockImplementation(async (command) => {
      if (command === 'init_ollama') throw 'spawn failed';
      if (command === 'ollama_status') return online;
      return [];
    });
    const onNotInstalled = vi.fn();
    const { result, unmount } = renderHook(() => useServerStatus({ onNotInstalled }));
    await settle();
    // A failed start of the client: offline, and not tried again.
    expect(invoked()).toEqual(['init_ollama']);
    expect(result.current).toBe(false);

    online = true;
    await act(async () => await vi.advanceTimersByTimeAsync(STATUS_POLL_MS - 1));
    expect(invoked()).toEqual(['init_ollama']);
    await act(async () => await vi.advanceTimersByTimeAsync(1));
    expect(invoked()).toEqual(['init_ollama', 'ollama_status', 'ollama_models']);
    expect(result.current).toBe(true);

    unmount();
    await act(async () => await vi.advanceTimersByTimeAsync(5 * STATUS_POLL_MS));
    expect(invoked()).toHaveLength(3);
    expect(onNotInstalled).not.toHaveBeenCalled();
  });

  it('never overlaps two checks: a slow check delays the next one', async () => {
    let answerStatus: (online: boolean) => void = () => {};
    vi.mocked(bridge.invoke).mockImplementation(async (command) => {
      if (command === 'init_ollama') return 'NotInstalled';
      if (command === 'ollama_status') return new Promise((resolve) => (answerStatus = resolve));
      return [];
    });
    const onNotInstalled = vi.fn();
    const { result } = renderHook(() => useServerStatus({ onNotInstalled }));
    await settle();
    expect(onNotInstalled).toHaveBeenCalledTimes(1);
    await act(async () => await vi.advanceTimersByTimeAsync(3 * STATUS_POLL_MS));
    expect(invoked()).toEqual(['init_ollama', 'ollama_status']);

    await act(async () => answerStatus(false));
    expect(result.current).toBe(false);
    await act(async () => await vi.advanceTimersByTimeAsync(STATUS_POLL_MS));
    expect(invoked()).toEqual(['init_ollama', 'ollama_status', 'ollama_status']);
  });

  it('rests while the window is hidden and checks at once when it is shown, never two checks at a time', async () => {
    let visibility: DocumentVisibilityState = 'visible';
    vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
    const show = (state: DocumentVisibilityState) =>
      act(() => {
        visibility = state;
        document.dispatchEvent(new Event('visibilitychange'));
      });
    let answerStatus: (online: boolean) => void = () => {};
    vi.mocked(bridge.invoke).mockImplementation(async (command) => {
      if (command === 'ollama_status') return new Promise((resolve) => (answerStatus = resolve));
      return [];
    });
    const statusChecks = () => invoked().filter((command) => command === 'ollama_status').length;
    const { unmount } = renderHook(() => useServerStatus({ onNotInstalled: vi.fn() }));
    await settle();
    await act(async () => answerStatus(false));
    expect(statusChecks()).toBe(1);

    await show('hidden');
    await act(async () => await vi.advanceTimersByTimeAsync(10 * STATUS_POLL_MS));
    expect(statusChecks()).toBe(1);
    await show('visible');
    await settle();
    expect(statusChecks()).toBe(2);

    // Hidden and shown again while that check is under way: it goes on alone.
    await show('hidden');
    await show('visible');
    await settle();
    expect(statusChecks()).toBe(2);
    await act(async () => answerStatus(false));
    await act(async () => await vi.advanceTimersByTimeAsync(STATUS_POLL_MS));
    expect(statusChecks()).toBe(3);

    // Hidden during a check: the check ends and nothing follows until the window is shown.
    await show('hidden');
    await act(async () => answerStatus(false));
    await act(async () => await vi.advanceTimersByTimeAsync(10 * STATUS_POLL_MS));
    expect(statusChecks()).toBe(3);
    await show('visible');
    await settle();
    expect(statusChecks()).toBe(4);
    unmount();
  });
});

describe('useAutoUpdater', () => {
  const t = createTranslator('en');

  it('checks 5 s after start and every four hours, logging failures to the console only', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.mocked(bridge.checkForUpdate).mockRejectedValue('updater unavailable');
    renderHook(() => useAutoUpdater(true, 'en', t));
    await act(async () => await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS - 1));
    expect(bridge.checkForUpdate).not.toHaveBeenCalled();
    await act(async () => await vi.advanceTimersByTimeAsync(1));
    expect(bridge.checkForUpdate).toHaveBeenCalledTimes(1);
    expect(logged).toHaveBeenCalledWith('[useAutoUpdater] Update check failed:', 'updater unavailable');
    await act(async () => await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS));
    expect(bridge.checkForUpdate).toHaveBeenCalledTimes(2);
  });

  it('runs no check while switched off, and restarts the 5 s wait when the language changes', async () => {
    vi.mocked(bridge.checkForUpdate).mockResolvedValue(null);
    const { rerender } = renderHook(({ enabled, language }) => useAutoUpdater(enabled, language, t), {
      initialProps: { enabled: false, language: 'en' as 'en' | 'id' },
    });
    await act(async () => await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS + FIRST_CHECK_MS));
    expect(bridge.checkForUpdate).not.toHaveBeenCalled();

    rerender({ enabled: true, language: 'en' });
    await act(async () => await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS - 1000));
    rerender({ enabled: true, language: 'id' });
    await act(async () => await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS - 1));
    expect(bridge.checkForUpdate).not.toHaveBeenCalled();
    await act(async () => await vi.advanceTimersByTimeAsync(1));
    expect(bridge.checkForUpdate).toHaveBeenCalledTimes(1);
  });

  it('asks once about a found update, titled and filled in, and installs after preparing', async () => {
    vi.mocked(bridge.checkForUpdate).mockResolvedValue({ version: '2.0.0' });
    vi.mocked(bridge.dialog.confirm).mockResolvedValue(true);
    vi.mocked(bridge.invoke).mockResolvedValue(null);
    renderHook(() => useAutoUpdater(true, 'en', t));
    await act(async () => await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS));
    expect(bridge.dialog.confirm).toHaveBeenCalledWith('New version 2.0.0 is available. Install and restart?', {
      title: 'Application Updates',
      kind: 'info',
    });
    expect(invoked()).toEqual(['prepare_update']);
    expect(bridge.downloadAndInstallUpdate).toHaveBeenCalledTimes(1);
    expect(bridge.relaunch).toHaveBeenCalledTimes(1);

    await act(async () => await vi.advanceTimersByTimeAsync(2 * CHECK_INTERVAL_MS));
    expect(bridge.checkForUpdate).toHaveBeenCalledTimes(1);
    expect(bridge.dialog.confirm).toHaveBeenCalledTimes(1);
  });
});
