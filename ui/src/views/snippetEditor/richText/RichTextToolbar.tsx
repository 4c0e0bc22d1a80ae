import { useEditorState, type Editor } from '@tiptap/react';
import { playSound } from '../../../services/sound';

// The rich editor's toggle buttons; each is highlighted while its format applies at the caret.

interface Toggle {
  label: string;
  title: string;
  isActive: (editor: Editor) => boolean;
  run: (editor: Editor) => void;
}

const markToggle = (label: string, title: string, mark: string, run: (editor: Editor) => boolean): Toggle => ({
  label,
  title,
  isActive: (editor) => editor.isActive(mark),
  run: (editor) => void run(editor),
});

const headingToggle = (level: 1 | 2): Toggle => ({
  label: `H${level}`,
  title: `Heading ${level}`,
  isActive: (editor) => editor.isActive('heading', { level }),
  run: (editor) => void editor.chain().focus().toggleHeading({ level }).run(),
});

const TOGGLES: readonly Toggle[] = [
  markToggle('B', 'Bold', 'bold', (e) => e.chain().focus().toggleBold().run()),
  markToggle('I', 'Italic', 'italic', (e) => e.chain().focus().toggleItalic().run()),
  markToggle('U', 'Underline', 'underline', (e) => e.chain().focus().toggleUnderline().run()),
  markToggle('S', 'Strikethrough', 'strike', (e) => e.chain().focus().toggleStrike().run()),
  markToggle('• List', 'Bullet List', 'bulletList', (e) => e.chain().focus().toggleBulletList().run()),
  markToggle('1. List', 'Numbered List', 'orderedList', (e) => e.chain().focus().toggleOrderedList().run()),
  headingToggle(1),
  headingToggle(2),
  markToggle('P', 'Paragraph', 'paragraph', (e) => e.chain().focus().setParagraph().run()),
];

export function RichTextToolbar({ editor }: { editor: Editor }) {
  const active = useEditorState({
    editor,
    selector: ({ editor: current }) => TOGGLES.map((toggle) => toggle.isActive(current)),
  });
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
