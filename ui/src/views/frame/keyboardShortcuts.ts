import { useEffect, useRef } from 'react';
import { NUMBERED_PAGES, type PageId } from './pageTable';

// The main window's shortcuts, with Ctrl (or Cmd) held. Keys compare as typed: "T" (Shift or
// Caps Lock) is not "t".

export type ShortcutAction =
  | { kind: 'page'; page: PageId }
  | { kind: 'toggle-theme' }
  | { kind: 'new-snippet' }
  | { kind: 'focus-search' }
  | { kind: 'clear-chat' };

export interface ShortcutKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

export function shortcutFor(event: ShortcutKey, page: PageId): ShortcutAction | null {
  if (!event.ctrlKey && !event.metaKey) return null;
  // Ctrl+, opens the settings with or without Shift.
  if (event.key === ',') return { kind: 'page', page: 'settings' };
  if (event.shiftKey) return null;
  const digit = /^[1-9]$/.test(event.key) ? Number(event.key) : 0;
  if (digit > 0) return { kind: 'page', page: NUMBERED_PAGES[digit - 1]! };
  switch (event.key) {
    case 't':
      return { kind: 'toggle-theme' };
    case 'n':
      return { kind: 'new-snippet' };
    case 'f':
      return { kind: 'focus-search' };
    case 'l':
      return page === 'chat' ? { kind: 'clear-chat' } : null;
    default:
      return null;
  }
}

export interface ShortcutHandlers {
  onPage: (page: PageId) => void;
  onToggleTheme: () => void;
  onNewSnippet: () => void;
  onFocusSearch: () => void;
  onClearChat: () => void;
}

function run(action: ShortcutAction, handlers: ShortcutHandlers): void {
  switch (action.kind) {
    case 'page':
      return handlers.onPage(action.page);
    case 'toggle-theme':
      return handlers.onToggleTheme();
    case 'new-snippet':
      return handlers.onNewSnippet();
    case 'focus-search':
      return handlers.onFocusSearch();
    case 'clear-chat':
      return handlers.onClearChat();
  }
}

// One key-down listener on the window, wherever the focus is; a matched combination's default
// web-view action is prevented, other keys pass untouched.
export function useKeyboardShortcuts(page: PageId, handlers: ShortcutHandlers): void {
  const latest = useRef({ page, handlers });
  latest.current = { page, handlers };

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutFor(event, latest.current.page);
      if (!action) return;
      event.preventDefault();
      run(action, latest.current.handlers);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
