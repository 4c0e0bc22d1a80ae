import { EditorContent, useEditor, type Editor } from '@tiptap/react';
import { useEffect, useRef } from 'react';
import { richEditorContent } from './plainToHtml';
import { RichTextToolbar } from './RichTextToolbar';
import { richTextExtensions } from './richTextExtensions';

export interface RichTextEditorProps {
  initialText: string;
  // Every change hands over the editor's HTML.
  onChange: (html: string) => void;
  // The editor once it exists, and null when it goes; the editor's insertion reaches it here.
  onEditor: (editor: Editor | null) => void;
}

// Loaded on demand: the editing library stays out of the page until a Rich Text snippet needs it.
export default function RichTextEditor({ initialText, onChange, onEditor }: RichTextEditorProps) {
  const latestOnChange = useRef(onChange);
  latestOnChange.current = onChange;
  const editor = useEditor({
    extensions: richTextExtensions,
    content: richEditorContent(initialText),
    onUpdate: ({ editor: changed }) => latestOnChange.current(changed.getHTML()),
  });

  useEffect(() => {
    // Text that came in plain is from now on the editor's HTML; an empty one stays untouched.
    if (initialText !== '' && editor.getHTML() !== initialText) latestOnChange.current(editor.getHTML());
    onEditor(editor);
    return () => onEditor(null);
  }, [editor]);

  return (
    <div className="rich-text-editor">
      <RichTextToolbar editor={editor} />
      <EditorContent editor={editor} className="rich-text-content" />
    </div>
  );
}
