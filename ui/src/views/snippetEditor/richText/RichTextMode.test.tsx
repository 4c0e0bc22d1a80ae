import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../../i18n';
import type { InsertVariable, SnippetDraft } from '../types';

vi.mock('../../../bridge', () => ({
  invoke: vi.fn(),
  readFile: vi.fn(),
  listen: () => Promise.resolve(() => {}),
  getCurrentWindow: () => ({ onDragDrop: () => Promise.resolve(() => {}) }),
  dialog: { open: vi.fn() },
}));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const toolbar: { insertVariable?: InsertVariable } = {};
vi.mock('../variables/VariablesToolbar', () => ({
  VariablesToolbar: ({ insertVariable }: { insertVariable: InsertVariable }) => {
    toolbar.insertVariable = insertVariable;
    return null;
  },
}));

const bridge = await import('../../../bridge');
const { default: SnippetEditor } = await import('../SnippetEditor');
const { loadRichTextEditor } = await import('./loadRichTextEditor');

// The editing library is large: it is fetched once, before the cases, so that no case's own time
// limit pays for it on a busy machine.
beforeAll(() => loadRichTextEditor().then(() => undefined), 60_000);

function open(snippet: SnippetDraft) {
  const onSave = vi.fn();
  const showToast = vi.fn();
  render(<SnippetEditor snippet={snippet} groups={[]} onSave={onSave} onClose={vi.fn()} showToast={showToast} t={createTranslator('en')} />);
  return { onSave, showToast };
}

const richArea = () =>
  waitFor(() => {
    const area = document.querySelector<HTMLElement>('.ProseMirror');
    if (!area) throw new Error('the rich editor is still loading');
    return area;
  });
const selectAll = (area: HTMLElement) => fireEvent.keyDown(area, { key: 'a', ctrlKey: true });
const save = () => fireEvent.click(screen.getByRole('button', { name: 'Save' }));
const savedText = () =>
  vi.mocked(bridge.invoke).mock.calls.find(([name]) => name === 'add_snippet')?.[1] as { snippetText: string } | undefined;

// jsdom lays nothing out; the editor scrolls its selection into view after each change.
const noRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
Range.prototype.getClientRects ??= noRects;
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

beforeEach(() => {
  vi.mocked(bridge.invoke).mockReset();
  vi.mocked(bridge.invoke).mockImplementation(async () => ({}));
});

describe('snippet editor in Rich Text', () => {
  it('refuses a rich text that was never touched', async () => {
    const { showToast } = open({ keyword: 'kw', content_type: 'RichText' });
    await richArea();
    save();
    expect(showToast).toHaveBeenCalledWith('Snippet text is required for Text, Both, and Text+media types', 'error');
    expect(savedText()).toBeUndefined();
  });

  it('saves an emptied rich text as its empty paragraph', async () => {
    const { onSave } = open({ keyword: 'kw', content_type: 'RichText' });
    await richArea();
    act(() => toolbar.insertVariable!('typed'));
    const area = await richArea();
    selectAll(area);
    fireEvent.keyDown(area, { key: 'Backspace' });
    save();
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    expect(savedText()!.snippetText).toBe('<p></p>');
  });

  it('turns plain text into paragraphs on switching, and inserts variables at the caret as text', async () => {
    const { onSave } = open({ keyword: 'kw', snippet: 'a < b\nline two' });
    fireEvent.click(screen.getByRole('button', { name: '📋 Rich Text' }));
    await richArea();
    await waitFor(() => expect(document.querySelectorAll('.ProseMirror p')).toHaveLength(2));
    act(() => toolbar.insertVariable!('#{input:}', undefined, 1));
    act(() => toolbar.insertVariable!('<b>Name</b>'));
    save();
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    // The caret stays inside the braces for what comes next.
    expect(savedText()!.snippetText).toBe('<p>#{input:&lt;b&gt;Name&lt;/b&gt;}a &lt; b</p><p>line two</p>');
  });

  it('applies and marks the format of the selection from its toolbar', async () => {
    open({ keyword: 'kw', content_type: 'RichText', snippet: '<p>Title</p>' });
    const area = await richArea();
    const pressed = () =>
      Array.from(document.querySelectorAll('.rich-text-toolbar [aria-pressed="true"]')).map((button) => button.textContent);
    expect(pressed()).toEqual(['P']);
    fireEvent.click(screen.getByTitle('Heading 2'));
    await waitFor(() => expect(pressed()).toEqual(['H2']));
    fireEvent.click(screen.getByTitle('Heading 2'));
    await waitFor(() => expect(pressed()).toEqual(['P']));
    selectAll(area);
    fireEvent.click(screen.getByTitle('Bold'));
    await waitFor(() => expect(pressed()).toEqual(['B', 'P']));
    expect(area.innerHTML).toContain('<p><strong>Title</strong></p>');
  });

  it('inserts an inspect variable as a chip that saves its syntax and its values', async () => {
    const { onSave } = open({ keyword: 'kw', content_type: 'RichText' });
    await richArea();
    act(() => toolbar.insertVariable!('#{inspect:https://host|a\\|b}', '42 €'));
    await waitFor(() => expect(document.querySelector('.ProseMirror .inspect-chip')?.textContent).toContain('42 €'));
    save();
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    const saved = new DOMParser().parseFromString(savedText()!.snippetText, 'text/html');
    const chip = saved.querySelector('span[data-type="inspect-variable"]')!;
    expect([chip.getAttribute('data-url'), chip.getAttribute('data-selector'), chip.getAttribute('data-preview')]).toEqual([
      'https://host',
      'a|b',
      '42 €',
    ]);
    expect(chip.textContent).toBe('#{inspect:https://host|a\\|b}');
  });
});
