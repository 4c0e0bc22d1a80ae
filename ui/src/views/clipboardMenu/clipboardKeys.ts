import type { KeyboardEvent } from 'react';

export interface ClipboardKeyActions {
  multiSelect: boolean;
  queueEmpty: boolean;
  hasSelection: boolean;
  toggleMultiSelect: () => void;
  toggleSelectedQueued: () => void;
  startQueue: () => void;
  copySelectedAndClose: () => void;
  close: () => void;
  moveSelection: (step: 1 | -1) => void;
  insertSelected: () => void;
}

// The menu's keys on its root element, so only while the focus is inside the page.
export function handleClipboardKey(event: KeyboardEvent, actions: ClipboardKeyActions): void {
  const key = event.key.toLowerCase();
  if (event.ctrlKey && key === 'q') {
    event.preventDefault();
    actions.toggleMultiSelect();
    return;
  }
  if (actions.multiSelect) {
    if (event.key === ' ' && actions.hasSelection) {
      event.preventDefault();
      actions.toggleSelectedQueued();
      return;
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      if (actions.queueEmpty) actions.toggleSelectedQueued();
      else actions.startQueue();
      return;
    }
  }
  if (event.ctrlKey && key === 'c') {
    event.preventDefault();
    actions.copySelectedAndClose();
    return;
  }
  switch (event.key) {
    case 'Escape':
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
