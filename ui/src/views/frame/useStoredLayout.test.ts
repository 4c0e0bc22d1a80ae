import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LAYOUT_SAVE_DELAY_MS, readStoredLayout, useStoredLayout } from './useStoredLayout';

const stored = () => window.localStorage.getItem('split');

afterEach(() => vi.useRealTimers());

describe('useStoredLayout', () => {
  it('writes 100 ms after the last change, and at once when a drag ends', () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useStoredLayout('split'));
    act(() => result.current.onLayoutChange({ sidebar: 25, main: 75 }));
    act(() => vi.advanceTimersByTime(LAYOUT_SAVE_DELAY_MS - 1));
    act(() => result.current.onLayoutChange({ sidebar: 30, main: 70 }));
    act(() => vi.advanceTimersByTime(LAYOUT_SAVE_DELAY_MS - 1));
    expect(stored()).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(JSON.parse(stored()!)).toEqual({ sidebar: 30, main: 70 });

    act(() => result.current.onLayoutChange({ sidebar: 33, main: 67 }));
    act(() => result.current.onLayoutChanged({ sidebar: 35, main: 65 }));
    expect(JSON.parse(stored()!)).toEqual({ sidebar: 35, main: 65 });
    // The drag's end replaced the pending write.
    act(() => vi.advanceTimersByTime(LAYOUT_SAVE_DELAY_MS));
    expect(JSON.parse(stored()!)).toEqual({ sidebar: 35, main: 65 });
  });

  it('reads the stored sizes back at start', () => {
    window.localStorage.setItem('split', JSON.stringify({ sidebar: 31.5, main: 68.5 }));
    expect(renderHook(() => useStoredLayout('split')).result.current.defaultLayout).toEqual({ sidebar: 31.5, main: 68.5 });
  });

  it.each(['not json', '[10, 90]', '{}', '{"sidebar": "30", "main": 70}', 'null'])('ignores a stored %s', (text) => {
    window.localStorage.setItem('split', text);
    expect(readStoredLayout('split')).toBeUndefined();
  });
});
