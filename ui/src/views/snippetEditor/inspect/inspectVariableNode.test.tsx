import { act, fireEvent, render } from '@testing-library/react';
import { EditorContent, useEditor, type Editor } from '@tiptap/react';
import StarterKit from '@tiptap/starter-kit';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EDIT_INSPECT_VARIABLE_EVENT } from './inspectVariableText';
import { InspectVariable, inspectVariableContent } from './inspectVariableNode';

afterEach(() => vi.unstubAllGlobals());

// A rich text editor as the snippet editor mounts it, with the chips drawn by React.
async function mountEditor(content: string): Promise<Editor> {
  let editor: Editor | null = null;
  function Harness() {
    editor = useEditor({ extensions: [StarterKit, InspectVariable], content, immediatelyRender: true });
    return <EditorContent editor={editor} />;
  }
  render(<Harness />);
  await act(async () => {});
  return editor!;
}

const chipsOf = (editor: Editor) => {
  const found: Record<string, unknown>[] = [];
  editor.state.doc.descendants((node) => {
    if (node.type.name === 'inspectVariable') found.push(node.attrs);
  });
  return found;
};

const SAVED =
  '<p>Balance: <span data-type="inspect-variable" data-url="https://host" data-selector="a|b" data-preview="42">' +
  '#{inspect:https://host|a\\|b}</span> now</p>';

describe('the inspect chip in the rich text', () => {
  it('reads and writes the saved form, the selector\'s "|" written "\\|"', async () => {
    const editor = await mountEditor(SAVED);
    expect(chipsOf(editor)).toEqual([{ url: 'https://host', selector: 'a|b', preview: '42' }]);
    expect(editor.getHTML()).toBe(SAVED);
    expect(editor.getText()).toBe('Balance: #{inspect:https://host|a\\|b} now');
  });

  it.each([
    ['#{inspect:https://host|a\\|b}', { url: 'https://host', selector: 'a|b', preview: '' }],
    ['#{inspect: https://host }', { url: 'https://host', selector: '', preview: '' }],
  ])('a span holding only the text %s becomes a chip', async (text, attrs) => {
    const editor = await mountEditor(`<p><span data-type="inspect-variable">${text}</span></p>`);
    expect(chipsOf(editor)).toEqual([attrs]);
  });

  it('a span without data or variable text stays text', async () => {
    const editor = await mountEditor('<p><span data-type="inspect-variable">plain</span></p>');
    expect(chipsOf(editor)).toEqual([]);
    expect(editor.getText()).toBe('plain');
  });

  it('shows the preview, else the selector, else the address, with the edit tooltip', async () => {
    const editor = await mountEditor('<p>x</p>');
    act(() => {
      editor.commands.setContent({
        type: 'doc',
        content: [
          {
            type: 'paragraph',
            content: [
              { type: 'inspectVariable', attrs: { url: 'https://h', selector: '#p', preview: 'Price' } },
              { type: 'inspectVariable', attrs: { url: 'https://h', selector: '#p', preview: '' } },
              { type: 'inspectVariable', attrs: { url: 'https://h', selector: '', preview: '' } },
            ],
          },
        ],
      });
    });
    await act(async () => {});
    const chips = [...document.querySelectorAll('.inspect-chip')];
    expect(chips.map((chip) => chip.querySelector('.inspect-chip-label')?.textContent)).toEqual(['Price', '#p', 'https://h']);
    expect(chips[0]!.getAttribute('title')).toBe('Click to edit: https://h | #p');
  });

  it.each([
    ['a click', (chip: Element) => fireEvent.click(chip)],
    ['Enter', (chip: Element) => fireEvent.keyDown(chip, { key: 'Enter' })],
    ['Space', (chip: Element) => fireEvent.keyDown(chip, { key: ' ' })],
  ])('%s on the chip asks the editor to reopen the panel with its values', async (_how, activate) => {
    await mountEditor(SAVED);
    const heard = vi.fn();
    window.addEventListener(EDIT_INSPECT_VARIABLE_EVENT, heard);
    const outer = vi.fn();
    document.body.addEventListener('click', outer);
    activate(document.querySelector('.inspect-chip')!);
    window.removeEventListener(EDIT_INSPECT_VARIABLE_EVENT, heard);
    document.body.removeEventListener('click', outer);
    expect(heard.mock.calls.map(([event]) => (event as CustomEvent).detail)).toEqual([
      { url: 'https://host', selector: 'a|b', preview: '42' },
    ]);
    expect(outer).not.toHaveBeenCalled();
  });

  it('typing the closing brace of an inspect variable turns it into a chip', async () => {
    const editor = await mountEditor('<p></p>');
    const typed = '#{inspect: https://host | a\\|b }';
    act(() => {
      editor.commands.insertContent(typed.slice(0, -1));
      const { from } = editor.state.selection;
      const handled = editor.view.someProp('handleTextInput', (handle) =>
        handle(editor.view, from, from, '}', () => editor.state.tr.insertText('}', from, from)),
      );
      expect(handled).toBe(true);
    });
    expect(chipsOf(editor)).toEqual([{ url: 'https://host', selector: 'a|b', preview: '' }]);
    expect(editor.getText()).toBe('#{inspect:https://host|a\\|b}');
  });

  it('pasting text turns each inspect variable in it into a chip', async () => {
    // jsdom has no clipboard events; the paste rules only need one to exist.
    vi.stubGlobal('ClipboardEvent', class extends Event {});
    const editor = await mountEditor('<p></p>');
    act(() => {
      editor.view.pasteText('Price #{inspect:https://a|.p} and #{inspect:https://b|x\\|y} end');
    });
    expect(chipsOf(editor)).toEqual([
      { url: 'https://a', selector: '.p', preview: '' },
      { url: 'https://b', selector: 'x|y', preview: '' },
    ]);
    expect(editor.getText()).toBe('Price #{inspect:https://a|.p} and #{inspect:https://b|x\\|y} end');
  });

  it.each([
    ['#{inspect:https://host|a\\|b}', { type: 'inspectVariable', attrs: { url: 'https://host', selector: 'a|b', preview: '42' } }],
    ['#{inspect:https://host}', { type: 'inspectVariable', attrs: { url: 'https://host', selector: '', preview: '42' } }],
    ['#{clipboard}', null],
    ['#{inspect:https://host} tail', null],
  ])('the editor inserts %s as %j', (text, content) => expect(inspectVariableContent(text, '42')).toEqual(content));
});
