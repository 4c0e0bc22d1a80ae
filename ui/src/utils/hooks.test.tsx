import { act, fireEvent, render, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('../bridge', () => ({ invoke: vi.fn() }));
const { invoke } = await import('../bridge');
const { useClipboardImage, useListKeyboardNavigation } = await import('./hooks');

describe('useListKeyboardNavigation', () => {
  function setup(data: number[], selectedIndex: number, extra: Record<string, unknown> = {}) {
    const onSelectIndex = vi.fn();
    const handlers = { onEnter: vi.fn(), onDelete: vi.fn(), onClear: vi.fn() };
    renderHook(() => useListKeyboardNavigation({ data, selectedIndex, onSelectIndex, ...handlers, ...extra }));
    return { onSelectIndex, ...handlers };
  }

  it.each([
    [[1, 2, 3], 1, 'ArrowDown', 2],
    [[1, 2, 3], 2, 'ArrowDown', 2],
    [[1, 2, 3], 0, 'ArrowUp', 0],
    [[], 0, 'ArrowDown', -1],
  ])('on %j at %i, %s selects %i', (data, index, key, expected) => {
    const { onSelectIndex } = setup(data, index);
    const event = new KeyboardEvent('keydown', { key, cancelable: true });
    window.dispatchEvent(event);
    expect(onSelectIndex).toHaveBeenCalledWith(expected);
    expect(event.defaultPrevented).toBe(true);
  });

  it('calls the handlers of Enter, Delete and Escape', () => {
    const { onEnter, onDelete, onClear } = setup([1], 0);
    for (const key of ['Enter', 'Delete', 'Escape']) window.dispatchEvent(new KeyboardEvent('keydown', { key }));
    expect([onEnter, onDelete, onClear].map((f) => f.mock.calls.length)).toEqual([1, 1, 1]);
  });

  it('ignores keys typed into a text field, and everything while disabled', () => {
    const { onSelectIndex } = setup([1, 2], 0);
    const input = document.body.appendChild(document.createElement('input'));
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    expect(onSelectIndex).not.toHaveBeenCalled();
    input.remove();
    const disabled = setup([1, 2], 0, { enabled: false });
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowDown' }));
    expect(disabled.onSelectIndex).not.toHaveBeenCalled();
  });
});

describe('useClipboardImage', () => {
  afterEach(() => vi.mocked(invoke).mockReset());

  it('returns an inline image without a command', () => {
    const { result } = renderHook(() => useClipboardImage(1, 'Image', 'data:x'));
    expect(result.current).toBe('data:x');
    expect(invoke).not.toHaveBeenCalled();
  });

  it('fetches only for images, and drops an answer for an id that is no longer current', async () => {
    let answerFirst: (value: string) => void = () => {};
    vi.mocked(invoke)
      .mockImplementationOnce(() => new Promise((resolve) => (answerFirst = resolve as (value: string) => void)))
      .mockResolvedValueOnce('data:second');
    const { result, rerender } = renderHook(({ id }) => useClipboardImage(id, 'Image'), { initialProps: { id: 1 } });
    expect(invoke).toHaveBeenCalledWith('get_clipboard_image', { id: 1 });
    rerender({ id: 2 });
    await waitFor(() => expect(result.current).toBe('data:second'));
    await act(async () => answerFirst('data:first'));
    expect(result.current).toBe('data:second');
    renderHook(() => useClipboardImage(3, 'Text'));
    expect(invoke).toHaveBeenCalledTimes(2);
  });

  it('shows nothing when the fetch fails', async () => {
    vi.mocked(invoke).mockRejectedValue('Database not initialized');
    const { result } = renderHook(() => useClipboardImage(5, 'Image'));
    await waitFor(() => expect(invoke).toHaveBeenCalled());
    expect(result.current).toBeNull();
  });
});

describe('useAutosizeTextarea', () => {
  it('grows with the content up to the maximum, then scrolls', async () => {
    const { useAutosizeTextarea } = await import('./hooks');
    function Field({ value }: { value: string }) {
      const { textareaRef } = useAutosizeTextarea(value, 100);
      return <textarea ref={textareaRef} value={value} readOnly />;
    }
    const scrollHeight = vi.spyOn(HTMLTextAreaElement.prototype, 'scrollHeight', 'get').mockReturnValue(60);
    const { container, rerender } = render(<Field value="a" />);
    const textarea = container.querySelector('textarea')!;
    expect([textarea.style.height, textarea.style.overflowY]).toEqual(['60px', 'hidden']);
    scrollHeight.mockReturnValue(300);
    rerender(<Field value="a long text" />);
    expect([textarea.style.height, textarea.style.overflowY]).toEqual(['100px', 'auto']);
  });
});
