import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import '../app/viewModules';
import { OVERLAY_MODULES } from './overlayModules';
import {
  PAGE_IDS,
  PAGE_MODULES,
  createHoverPreload,
  preloadOverlay,
  preloadRoute,
  resetPreloadCache,
  scheduleIdleTask,
} from './preload';

describe('module preloading', () => {
  const original = PAGE_MODULES.chat;
  beforeEach(() => resetPreloadCache());
  afterEach(() => {
    PAGE_MODULES.chat = original;
  });

  it('knows every main page and pop-up by its key', () => {
    expect(Object.keys(PAGE_MODULES)).toEqual([...PAGE_IDS]);
    expect(Object.keys(OVERLAY_MODULES).sort()).toEqual(
      [
        'floating-icon', 'floating-sidebar', 'ai-chatbot', 'ai-snippet-menu', 'magic-menu', 'clipboard-menu',
        'downloads-menu', 'mfa-menu', 'tasks-menu', 'input-modal', 'pomodoro-overlay', 'speech-overlay',
      ].sort(),
    );
  });

  it('starts one fetch per page, and a new one after a failure', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const failure = new Error('offline');
    const loader = vi.fn().mockRejectedValueOnce(failure).mockResolvedValue({});
    PAGE_MODULES.chat = loader;
    await Promise.all([preloadRoute('chat'), preloadRoute('chat')]);
    expect(loader).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith('[Preload] Failed to preload route "chat":', failure);
    await preloadRoute('chat');
    await preloadRoute('chat');
    expect(loader).toHaveBeenCalledTimes(2);
    resetPreloadCache();
    await preloadRoute('chat');
    expect(loader).toHaveBeenCalledTimes(3);
  });

  it('settles at once for a key outside the tables', async () => {
    await expect(preloadRoute('nowhere')).resolves.toBeUndefined();
    await expect(preloadOverlay('toString')).resolves.toBeUndefined();
  });

  it('loads the pop-up modules', async () => {
    const warn = vi.spyOn(console, 'warn');
    await preloadOverlay('input-modal');
    await preloadOverlay('ai-snippet-menu');
    expect(warn).not.toHaveBeenCalled();
  });
});

describe('createHoverPreload', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('runs the task once the pointer has rested for the delay, restarting on each event', () => {
    const task = vi.fn();
    const hover = createHoverPreload(task, 30);
    hover.onPointerEnter();
    vi.advanceTimersByTime(20);
    hover.onFocus();
    vi.advanceTimersByTime(20);
    expect(task).not.toHaveBeenCalled();
    vi.advanceTimersByTime(10);
    expect(task).toHaveBeenCalledTimes(1);
  });

  it('cancels on pointer leave, and runs at once without a delay', () => {
    const task = vi.fn();
    const hover = createHoverPreload(task);
    hover.onTouchStart();
    hover.onPointerLeave();
    vi.advanceTimersByTime(100);
    expect(task).not.toHaveBeenCalled();
    createHoverPreload(task, 0).onPointerEnter();
    expect(task).toHaveBeenCalledTimes(1);
  });
});

describe('scheduleIdleTask', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('falls back to a timer of at most 200 ms, logging a failing task', () => {
    vi.stubGlobal('requestIdleCallback', undefined);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const failure = new Error('boom');
    scheduleIdleTask(() => {
      throw failure;
    }, 5000);
    vi.advanceTimersByTime(199);
    expect(error).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(error).toHaveBeenCalledWith('[Preload] Idle task timeout fallback error:', failure);
    const task = vi.fn();
    scheduleIdleTask(task, 50)();
    vi.advanceTimersByTime(500);
    expect(task).not.toHaveBeenCalled();
  });

  it('uses idle callbacks where they exist, with the timeout and a cancel', () => {
    const callbacks: Array<() => void> = [];
    const requestIdle = vi.fn((callback: () => void) => callbacks.push(callback));
    const cancelIdle = vi.fn();
    vi.stubGlobal('requestIdleCallback', requestIdle);
    vi.stubGlobal('cancelIdleCallback', cancelIdle);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const cancel = scheduleIdleTask(() => {
      throw new Error('idle');
    }, 1000);
    expect(requestIdle).toHaveBeenCalledWith(expect.any(Function), { timeout: 1000 });
    callbacks[0]!();
    expect(error).toHaveBeenCalledWith('[Preload] Idle task error:', expect.any(Error));
    cancel();
    expect(cancelIdle).toHaveBeenCalledWith(1);
  });
});
