import { useCallback, useRef, type RefObject } from 'react';
import type { InsertVariable } from '../types';
import { insertIntoPlainText } from './plainInsertion';

interface Targets {
  richText: boolean;
  textareaRef: RefObject<HTMLTextAreaElement | null>;
  // The rich editor's own insertion, while it is shown.
  richInsertRef: RefObject<InsertVariable | null>;
  // The snippet text as the form holds it, read when inserting.
  text: () => string;
  setText: (text: string) => void;
}

// The insertion the variables toolbar, the date/time builder and the inspect panel call: into the
// rich editor when it is shown, else into the plain field; with neither the text is appended.
export function useInsertVariable(targets: Targets): InsertVariable {
  const latest = useRef(targets);
  latest.current = targets;

  return useCallback((text, preview = '', caretBack = 0) => {
    const { richText, textareaRef, richInsertRef, text: currentText, setText } = latest.current;
    const insertRich = richText ? richInsertRef.current : null;
    if (insertRich) {
      insertRich(text, preview, caretBack);
      return;
    }
    const textarea = richText ? null : textareaRef.current;
    if (!textarea) {
      setText(currentText() + text);
      return;
    }
    const inserted = insertIntoPlainText(currentText(), textarea.selectionStart, textarea.selectionEnd, text, caretBack);
    setText(inserted.value);
    requestAnimationFrame(() => {
      textarea.focus();
      textarea.setSelectionRange(inserted.caret, inserted.caret);
    });
  }, []);
}
