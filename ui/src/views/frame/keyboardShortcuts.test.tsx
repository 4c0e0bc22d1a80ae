import { fireEvent, render, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { shortcutFor, useKeyboardShortcuts, type ShortcutKey } from './keyboardShortcuts';
import { focusPageSearch } from './searchFocus';
import type { PageId } from './pageTable';

const ctrl = (key: string, extra: Partial<ShortcutKey> = {}): ShortcutKey => ({
  key,
  ctrlKey: true,
  metaKey: false,
  shiftKey: false,
  ...extra,
});

describe('shortcutFor', () => {
  it.each<[string, ShortcutKey, PageId, ReturnType<typeof shortcutFor>]>([
    ['Ctrl+1 opens the snippets', ctrl('1'), 'chat', { kind: 'page', page: 'snippets' }],
    ['Ctrl+2 opens the chat', ctrl('2'), 'snippets', { kind: 'page', page: 'chat' }],
    ['Ctrl+9 opens the pomodoro', ctrl('9'), 'snippets', { kind: 'page', page: 'pomodoro' }],
    ['Cmd+5 opens the clipboard', ctrl('5', { ctrlKey: false, metaKey: true }), 'snippets', { kind: 'page', page: 'clipboard' }],
    ['Ctrl+0 is no page', ctrl('0'), 'snippets', null],
    ['Ctrl+Shift+1 does nothing', ctrl('1', { shiftKey: true }), 'snippets', null],
    ['Ctrl+, opens the settings', ctrl(','), 'chat', { kind: 'page', page: 'settings' }],
    ['Ctrl+Shift+, opens the settings too', ctrl(',', { shiftKey: true }), 'chat', { kind: 'page', page: 'settings' }],
    ['Ctrl+t flips the theme', ctrl('t'), 'snippets', { kind: 'toggle-theme' }],
    ['Ctrl+T under Caps Lock does nothing', ctrl('T'), 'snippets', null],
    ['Ctrl+Shift+T does nothing', ctrl('T', { shiftKey: true }), 'snippets', null],
    ['Ctrl+n opens a new snippet', ctrl('n'), 'search', { kind: 'new-snippet' }],
    ['Ctrl+f focuses the search field', ctrl('f'), 'search', { kind: 'focus-search' }],
    ['Ctrl+l clears the chat on the chat page', ctrl('l'), 'chat', { kind: 'clear-chat' }],
    ['Ctrl+l does nothing on another page', ctrl('l'), 'snippets', null],
    ['a plain "2" is typing', ctrl('2', { ctrlKey: false }), 'snippets', null],
  ])('%s', (_name, key, page, expected) => {
    expect(shortcutFor(key, page)).toEqual(expected);
  });
});

describe('useKeyboardShortcuts', () => {
  const handlers = () => ({
    onPage: vi.fn(),
    onToggleTheme: vi.fn(),
    onNewSnippet: vi.fn(),
    onFocusSearch: vi.fn(),
    onClearChat: vi.fn(),
  });

  it('acts on a matched key wherever the focus is and prevents its default; other keys pass untouched', () => {
    const on = handlers();
    renderHook(() => useKeyboardShortcuts('snippets', on));
    const { container } = render(<input aria-label="field" />);
    const field = container.querySelector('input')!;

    const matched = new KeyboardEvent('keydown', { key: '3', ctrlKey: true, bubbles: true, cancelable: true });
    field.dispatchEvent(matched);
    expect(on.onPage).toHaveBeenCalledWith('search');
    expect(matched.defaultPrevented).toBe(true);

    const other = new KeyboardEvent('keydown', { key: 'c', ctrlKey: true, bubbles: true, cancelable: true });
    field.dispatchEvent(other);
    expect(other.defaultPrevented).toBe(false);
  });

  it('follows the page it is given: Ctrl+L only once the chat is shown', () => {
    const on = handlers();
    const { rerender } = renderHook(({ page }) => useKeyboardShortcuts(page, on), {
      initialProps: { page: 'snippets' as PageId },
    });
    fireEvent.keyDown(window, { key: 'l', ctrlKey: true });
    expect(on.onClearChat).not.toHaveBeenCalled();
    rerender({ page: 'chat' });
    fireEvent.keyDown(window, { key: 'l', ctrlKey: true });
    expect(on.onClearChat).toHaveBeenCalledTimes(1);
  });
});

describe('focusPageSearch', () => {
  function content(html: string) {
    const { container } = render(<main dangerouslySetInnerHTML={{ __html: html }} />);
    return container.querySelector('main')!;
  }

  it("focuses and selects the page's own field, found by its id", () => {
    const area = content('<input id="other" value="x"><textarea id="chat-message-input">hello</textarea>');
    expect(focusPageSearch('chat', area)).toBe(true);
    const field = document.getElementById('chat-message-input') as HTMLTextAreaElement;
    expect(document.activeElement).toBe(field);
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, 5]);
  });

  it('on a page without a named field, focuses the first text field of the content area', () => {
    const area = content('<input type="checkbox"><input type="text" id="first"><input type="text" id="second">');
    expect(focusPageSearch('references', area)).toBe(true);
    expect(document.activeElement?.id).toBe('first');
  });

  it('leaves the focus alone when the page has no such field', () => {
    const area = content('<button>go</button>');
    expect(focusPageSearch('references', area)).toBe(false);
    expect(focusPageSearch('settings', area)).toBe(false);
    expect(document.activeElement).toBe(document.body);
  });
});
