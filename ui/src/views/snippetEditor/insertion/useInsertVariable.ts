import type { Editor } from '@tiptap/react';
import { useCallback, useRef, type RefObject } from 'react';
import type { InsertVariable } from '../types';
import { insertIntoPlainText } from './plainInsertion';
import { insertIntoRichEditor } from './richInsertion';

interface Targets {
  richText: boolean;
  textareaRef: RefObject<HTMLTextAreaElement | null>;
  richEditorRef: RefObject<Editor | null>;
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
    const { richText, textareaRef, richEditorRef, text: currentText, setText } = latest.current;
    const editor = richText ? richEditorRef.current : null;
    if (editor) {
      insertIntoRichEditor(editor, text, preview, caretBack);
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
