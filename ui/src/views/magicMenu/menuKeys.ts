import type { KeyboardEvent } from 'react';

export interface MenuKeyActions {
  copySelectedAndClose: () => void;
  close: () => void;
  moveSelection: (step: 1 | -1) => void;
  insertSelected: () => void;
}

export interface MenuKeyOptions {
  // Keep Escape from the window's own Escape handler, so one press closes once.
  containEscape: boolean;
}

// A menu list's keys on its root element: copy, close, move and insert.
export function handleMenuKey(event: KeyboardEvent, actions: MenuKeyActions, options: MenuKeyOptions): void {
  if (event.ctrlKey && event.key.toLowerCase() === 'c') {
    event.preventDefault();
    actions.copySelectedAndClose();
    return;
  }
  switch (event.key) {
    case 'Escape':
      if (options.containEscape) event.stopPropagation();
      actions.close();
      return;
    case 'ArrowDown':
      event.preventDefault();
      actions.moveSelection(1);
      return;
    case 'ArrowUp':
      event.preventDefault();
      actions.moveSelection(-1);
      return;
    case 'Enter':
      event.preventDefault();
      actions.insertSelected();
      return;
  }
}
