import { EditorContent, useEditor } from '@tiptap/react';
import { useEffect, useRef } from 'react';
import type { InsertVariable } from '../types';
import { insertIntoRichEditor } from './richInsertion';
import { RichTextToolbar } from './RichTextToolbar';
import { richTextExtensions } from './richTextExtensions';

export interface RichTextEditorProps {
  // HTML: the form turns plain text into paragraphs when it switches to Rich Text.
  initialText: string;
  // Every change hands over the editor's HTML.
  onChange: (html: string) => void;
  // The insertion into this editor once it exists, and null when it goes.
  onInserter: (insert: InsertVariable | null) => void;
}

// Loaded on demand: the editing library stays out of the page until a Rich Text snippet needs it.
export default function RichTextEditor({ initialText, onChange, onInserter }: RichTextEditorProps) {
  const latestOnChange = useRef(onChange);
  latestOnChange.current = onChange;
  const editor = useEditor({
    extensions: richTextExtensions,
    content: initialText,
    onUpdate: ({ editor: changed }) => latestOnChange.current(changed.getHTML()),
  });

  useEffect(() => {
    onInserter((text, preview, caretBack) => insertIntoRichEditor(editor, text, preview, caretBack));
    return () => onInserter(null);
  }, [editor, onInserter]);

  return (
    <div className="rich-text-editor">
      <RichTextToolbar editor={editor} />
      <EditorContent editor={editor} className="rich-text-content" />
    </div>
  );
}
