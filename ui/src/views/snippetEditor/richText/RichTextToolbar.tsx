import { useEditorState, type Editor } from '@tiptap/react';
import { playSound } from '../../../services/sound';

// The rich editor's toggle buttons; each is highlighted while its format applies at the caret.

interface Toggle {
  label: string;
  title: string;
  isActive: (editor: Editor) => boolean;
  run: (editor: Editor) => void;
}

const TOGGLES: readonly Toggle[] = [
  { label: 'B', title: 'Bold', isActive: (e) => e.isActive('bold'), run: (e) => e.chain().focus().toggleBold().run() },
  { label: 'I', title: 'Italic', isActive: (e) => e.isActive('italic'), run: (e) => e.chain().focus().toggleItalic().run() },
  { label: 'U', title: 'Underline', isActive: (e) => e.isActive('underline'), run: (e) => e.chain().focus().toggleUnderline().run() },
  { label: 'S', title: 'Strikethrough', isActive: (e) => e.isActive('strike'), run: (e) => e.chain().focus().toggleStrike().run() },
  { label: '• List', title: 'Bullet List', isActive: (e) => e.isActive('bulletList'), run: (e) => e.chain().focus().toggleBulletList().run() },
  { label: '1. List', title: 'Numbered List', isActive: (e) => e.isActive('orderedList'), run: (e) => e.chain().focus().toggleOrderedList().run() },
  ...([1, 2] as const).map((level) => ({
    label: `H${level}`,
    title: `Heading ${level}`,
    isActive: (e: Editor) => e.isActive('heading', { level }),
    run: (e: Editor) => e.chain().focus().toggleHeading({ level }).run(),
  })),
  { label: 'P', title: 'Paragraph', isActive: (e) => e.isActive('paragraph'), run: (e) => e.chain().focus().setParagraph().run() },
];

export function RichTextToolbar({ editor }: { editor: Editor }) {
  const active = useEditorState({ editor, selector: ({ editor: current }) => TOGGLES.map((toggle) => toggle.isActive(current)) });
  return (
    <div className="rich-text-toolbar" role="toolbar">
      {TOGGLES.map((toggle, index) => (
        <button
          key={toggle.label}
          type="button"
          className={`rich-text-toggle${active[index] ? ' active' : ''}`}
          title={toggle.title}
          aria-pressed={active[index]}
          onClick={() => {
            playSound('tick_002.ogg');
            toggle.run(editor);
          }}
        >
          {toggle.label}
        </button>
      ))}
    </div>
  );
}
