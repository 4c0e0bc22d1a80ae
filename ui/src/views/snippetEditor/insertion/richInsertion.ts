import type { Editor } from '@tiptap/react';
import { parseInspectVariableText } from '../inspect/inspectVariableText';

// Inserting a variable into the rich text editor: an inspect variable becomes its chip, any other
// text goes in as text (never parsed as HTML) with the caret moved back by `caretBack`.
export function insertIntoRichEditor(editor: Editor, text: string, preview = '', caretBack = 0): void {
  const inspect = parseInspectVariableText(text);
  if (inspect) {
    editor
      .chain()
      .focus()
      .insertContent({ type: 'inspectVariable', attrs: { ...inspect, preview } })
      .run();
    return;
  }
  editor.chain().focus().insertContent({ type: 'text', text }).run();
  if (caretBack > 0) {
    const { from } = editor.state.selection;
    editor.chain().focus().setTextSelection(Math.max(0, from - caretBack)).run();
  }
}
