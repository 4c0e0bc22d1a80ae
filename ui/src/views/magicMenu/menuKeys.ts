import type { KeyboardEvent } from 'react';

export interface MenuKeyActions {
  copySelectedAndClose: () => void;
  close: () => void;
  moveSelection: (step: 1 | -1) => void;
  insertSelected: () => void;
}

// The menu's keys on its root element.
export function handleMenuKey(event: KeyboardEvent, actions: MenuKeyActions): void {
  if (event.ctrlKey && event.key.toLowerCase() === 'c') {
    event.preventDefault();
    actions.copySelectedAndClose();
    return;
  }
  switch (event.key) {
    case 'Escape':
      // The window's own Escape handler is for focus outside the menu; one close per press.
      event.stopPropagation();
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
