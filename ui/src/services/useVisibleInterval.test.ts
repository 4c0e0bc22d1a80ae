import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startVisibleInterval } from './useVisibleInterval';

let visibility: DocumentVisibilityState = 'visible';
const showPage = (state: DocumentVisibilityState) => {
  visibility = state;
  document.dispatchEvent(new Event('visibilitychange'));
};

beforeEach(() => {
  vi.useFakeTimers();
  visibility = 'visible';
  vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('startVisibleInterval', () => {
  it('ticks at once and on each period while seen, not at all while hidden, at once when seen again', () => {
    const tick = vi.fn();
    const stop = startVisibleInterval(tick, 1000);
    expect(tick).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(3000);
    expect(tick).toHaveBeenCalledTimes(4);

    showPage('hidden');
    vi.advanceTimersByTime(60_000);
    expect(tick).toHaveBeenCalledTimes(4);

    showPage('visible');
    expect(tick).toHaveBeenCalledTimes(5);
    // A repeated visible notice starts no second timer.
    showPage('visible');
    vi.advanceTimersByTime(1000);
    expect(tick).toHaveBeenCalledTimes(6);

    stop();
    showPage('hidden');
    showPage('visible');
    vi.advanceTimersByTime(5000);
    expect(tick).toHaveBeenCalledTimes(6);
  });

  it('waits for the page to be seen when it starts hidden', () => {
    visibility = 'hidden';
    const tick = vi.fn();
    const stop = startVisibleInterval(tick, 1000);
    vi.advanceTimersByTime(5000);
    expect(tick).not.toHaveBeenCalled();
    showPage('visible');
    expect(tick).toHaveBeenCalledTimes(1);
    stop();
  });
});
