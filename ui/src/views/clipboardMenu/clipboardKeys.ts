import type { KeyboardEvent } from 'react';
import { handleMenuKey, type MenuKeyActions } from '../magicMenu/menuKeys';

export interface ClipboardKeyActions extends MenuKeyActions {
  multiSelect: boolean;
  queueEmpty: boolean;
  hasSelection: boolean;
  toggleMultiSelect: () => void;
  toggleSelectedQueued: () => void;
  startQueue: () => void;
}

// The menu's keys on its root element, so only while the focus is inside the page.
export function handleClipboardKey(event: KeyboardEvent, actions: ClipboardKeyActions): void {
  if (event.ctrlKey && event.key.toLowerCase() === 'q') {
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
  handleMenuKey(event, actions, { containEscape: false });
}
