import { act, render, renderHook, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider, useToast, type ShowToast } from './toast';

function renderWithToast(): { show: ShowToast } {
  let show: ShowToast = () => {};
  function Capture() {
    show = useToast().showToast;
    return null;
  }
  render(
    <ToastProvider>
      <Capture />
    </ToastProvider>,
  );
  return { show: (...args) => act(() => show(...args)) };
}

const toast = () => document.querySelector('.toast');

describe('toast', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    ['an empty error', '', 'error', 'Unknown error occurred.'],
    ['a blank error', '  ', 'error', 'Unknown error occurred.'],
    ['an error object', new Error('disk full'), 'error', 'disk full'],
    ['a plain record', { code: 7 }, 'error', '{"code":7}'],
    ['a text', 'Saved', 'success', 'Saved'],
    ['an empty success', '', 'success', ''],
  ])('shows %s as its text', (_, message, type, text) => {
    const { show } = renderWithToast();
    show(message, type as 'error' | 'success');
    expect(toast()?.textContent).toBe(text);
    expect(toast()?.className).toBe(`toast ${type}`);
  });

  it('shows a record that prints as "[object Object]" with the console hint', () => {
    const { show } = renderWithToast();
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    show(cyclic, 'error');
    expect(toast()?.textContent).toBe('An unexpected error occurred (see console).');
    expect(console.error).toHaveBeenCalledWith('Tavrelo Error UI:', cyclic);
  });

  it('defaults to a success toast that hides after 3.5 s', () => {
    const { show } = renderWithToast();
    show('Done');
    expect(toast()?.className).toBe('toast success');
    act(() => vi.advanceTimersByTime(3499));
    expect(toast()).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(toast()).toBeNull();
  });

  it('replaces a toast and gives the new one its full duration', () => {
    const { show } = renderWithToast();
    show('first');
    act(() => vi.advanceTimersByTime(3000));
    show('second', 'info');
    act(() => vi.advanceTimersByTime(3000));
    expect(screen.getByText('second').className).toBe('toast info');
    expect(screen.queryByText('first')).toBeNull();
    act(() => vi.advanceTimersByTime(500));
    expect(toast()).toBeNull();
  });

  it('keeps a toast with a duration of 0 until the next one', () => {
    const { show } = renderWithToast();
    show('sticky', 'info', 0);
    act(() => vi.advanceTimersByTime(60_000));
    expect(toast()?.textContent).toBe('sticky');
  });

  it('refuses use outside a provider', () => {
    expect(() => renderHook(() => useToast())).toThrow('useToast must be used within ToastProvider');
  });
});
