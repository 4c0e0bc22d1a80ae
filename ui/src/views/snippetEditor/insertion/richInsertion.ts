import type { Editor } from '@tiptap/react';
import { inspectVariableContent } from '../inspect/inspectVariableNode';

// Inserting a variable into the rich text editor: an inspect variable becomes its chip, any other
// text goes in as text (never parsed as HTML) with the caret moved back by `caretBack`.
export function insertIntoRichEditor(editor: Editor, text: string, preview = '', caretBack = 0): void {
  const chip = inspectVariableContent(text, preview);
  if (chip) {
    editor.chain().focus().insertContent(chip).run();
    return;
  }
  if (text === '') return;
  editor.chain().focus().insertContent({ type: 'text', text }).run();
  if (caretBack > 0) {
    const { from } = editor.state.selection;
    editor.chain().focus().setTextSelection(Math.max(0, from - caretBack)).run();
  }
}
