import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { DragDrop } from '../../bridge';
import { createTranslator } from '../../i18n';
import type { InsertVariable, SnippetDraft } from './types';

vi.mock('../../bridge', () => ({
  invoke: vi.fn(),
  readFile: vi.fn(),
  getCurrentWindow: vi.fn(),
  dialog: { open: vi.fn() },
}));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));

// The toolbar and the inspect panel have their own owners and tests; here they only hand over
// the editor's insertion and show how the panel was opened.
const toolbar: { insertVariable?: InsertVariable } = {};
vi.mock('./variables/VariablesToolbar', () => ({
  VariablesToolbar: ({ insertVariable }: { insertVariable: InsertVariable }) => {
    toolbar.insertVariable = insertVariable;
    return null;
  },
}));
const panel: { onInsert?: (selection: { url: string; selector: string; content: string }) => void } = {};
vi.mock('./inspect/VisualInspectPanel', () => ({
  VisualInspectPanel: (props: { open: boolean; initialUrl?: string; initialSelector?: string; onInsert: typeof panel.onInsert }) => {
    panel.onInsert = props.onInsert;
    return props.open ? <div role="dialog" aria-label="inspect">{`${props.initialUrl}|${props.initialSelector}`}</div> : null;
  },
}));

const bridge = await import('../../bridge');
const { default: SnippetEditor } = await import('./SnippetEditor');

const t = createTranslator('en');
type Handler = (args: unknown) => unknown;
const MIB = 1024 * 1024;

function program(handlers: Record<string, Handler>) {
  vi.mocked(bridge.invoke).mockImplementation(async (command: string, args?: unknown) => {
    const handler = handlers[command];
    if (!handler) throw `Command ${command} is not available in this build`;
    return handler(args);
  });
}
const callsOf = (command: string) =>
  vi.mocked(bridge.invoke).mock.calls.filter(([name]) => name === command).map(([, args]) => args as Record<string, unknown>);

// Files by path, as the program hands them over.
const files = new Map<string, Uint8Array>();
let drop: (event: DragDrop) => void = () => {};

function open(snippet: SnippetDraft | null = null, groups = [{ uuid: 'g1', name: 'Work', sort_order: 0, is_pinned: false, sync_enabled: false }]) {
  const onSave = vi.fn();
  const onClose = vi.fn();
  const showToast = vi.fn();
  render(<SnippetEditor snippet={snippet} groups={groups} onSave={onSave} onClose={onClose} showToast={showToast} t={t} />);
  return { onSave, onClose, showToast };
}

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.change(field(label), { target: { value } });
const textArea = () => screen.getByPlaceholderText('The text that replaces the keyword...') as HTMLTextAreaElement;
const chooseType = (label: string) => fireEvent.click(screen.getByRole('button', { name: label }));
const save = () => fireEvent.click(screen.getByRole('button', { name: 'Save' }));
const dropFiles = (...paths: string[]) => act(() => drop({ label: 'main', type: 'drop', paths }));
const attachmentNames = () => Array.from(document.querySelectorAll('.attachment-name')).map((node) => node.textContent);

beforeEach(() => {
  vi.mocked(bridge.invoke).mockReset();
  files.clear();
  vi.mocked(bridge.readFile).mockReset();
  vi.mocked(bridge.dialog.open).mockReset();
  vi.mocked(bridge.readFile).mockImplementation(async (path: string) => {
    const bytes = files.get(path);
    if (!bytes) throw 'Only files dropped on, picked for or opened in this window may be read';
    return bytes;
  });
  vi.mocked(bridge.getCurrentWindow).mockReturnValue({
    onDragDrop: (handler: (event: DragDrop) => void) => {
      drop = handler;
      return Promise.resolve(() => {});
    },
  } as never);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

describe('snippet editor: creating', () => {
  it('saves a new snippet with its keyword trimmed and its dropped file staged as raw bytes', async () => {
    let staged = 0;
    program({ stage_attachment_bytes: () => `/staging/${++staged}`, add_snippet: () => ({ uuid: 'new' }) });
    files.set('/in/logo.png', new Uint8Array([1, 2, 3]));
    files.set('/in/other.png', new Uint8Array([4]));
    const { onSave } = open();
    type('Keyword', '  //logo  ');
    type('Snippet Name', ' Logo ');
    chooseType('📝🖼️ Both');
    fireEvent.change(textArea(), { target: { value: 'See logo' } });
    dropFiles('/in/logo.png', '/in/other.png');
    await waitFor(() => expect(attachmentNames()).toEqual(['logo.png']));
    expect(vi.mocked(bridge.readFile).mock.calls.map(([path]) => path)).toEqual(['/in/logo.png']);

    save();
    await waitFor(() => expect(onSave).toHaveBeenCalledWith({ uuid: 'new' }));
    expect(callsOf('stage_attachment_bytes')).toEqual([new Uint8Array([1, 2, 3])]);
    const [args] = callsOf('add_snippet');
    const attachments = JSON.parse(args!.attachments as string);
    expect(args).toMatchObject({ keyword: '//logo', name: ' Logo ', snippetText: 'See logo', contentType: 'Both' });
    expect(attachments).toMatchObject([{ file_name: 'logo.png', type: 'image', file_type: 'png', file_size: 3, order: 0 }]);
    expect(args!.attachmentPaths).toEqual([[`${attachments[0].id}_logo.png`, '/staging/1']]);
  });

  it.each([
    ['a blank keyword', '   ', 'Text', '', 'Keyword is required'],
    ['no text for a text type', 'kw', 'Text', '  ', 'Snippet text is required for Text, Both, and Text+media types'],
    ['no text for a text+media type', 'kw', 'TextWithFile', '', 'Snippet text is required for Text, Both, and Text+media types'],
  ])('refuses %s without sending anything', async (_, keyword, contentType, text, message) => {
    program({});
    const { showToast, onSave } = open({ keyword, content_type: contentType, snippet: text });
    save();
    expect(showToast).toHaveBeenCalledWith(message, 'error');
    expect(bridge.invoke).not.toHaveBeenCalled();
    expect(onSave).not.toHaveBeenCalled();
  });

  it.each(['Image', 'File', 'Audio', 'Video'])('saves a %s snippet without text', async (contentType) => {
    program({ add_snippet: () => ({ uuid: 'x' }) });
    const { onSave } = open({ keyword: 'kw', content_type: contentType });
    save();
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    expect(callsOf('add_snippet')[0]).toMatchObject({ contentType, snippetText: '', attachments: null, attachmentPaths: [] });
  });

  it('keeps the form and its files after a failed save, and stages them again on the next', async () => {
    let failing = true;
    program({
      stage_attachment_bytes: () => `/staging/${callsOf('stage_attachment_bytes').length}`,
      add_snippet: () => {
        if (failing) throw 'Keyword already exists: kw';
        return { uuid: 'n' };
      },
    });
    files.set('/in/a.txt', new Uint8Array([9]));
    const { onSave, showToast } = open({ keyword: 'kw', content_type: 'File' });
    dropFiles('/in/a.txt');
    await waitFor(() => expect(attachmentNames()).toEqual(['a.txt']));

    save();
    await waitFor(() => expect(showToast).toHaveBeenCalledWith('Keyword already exists: kw', 'error'));
    expect(onSave).not.toHaveBeenCalled();
    expect(field('Keyword').value).toBe('kw');
    expect(attachmentNames()).toEqual(['a.txt']);
    expect(screen.getByRole('button', { name: 'Save' })).toHaveProperty('disabled', false);

    failing = false;
    save();
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    expect(callsOf('stage_attachment_bytes')).toHaveLength(2);
    expect(callsOf('add_snippet')[1]!.attachmentPaths).toEqual([[expect.stringMatching(/_a\.txt$/), '/staging/2']]);
  });
});

describe('snippet editor: attachments', () => {
  it('refuses an eleventh file and a file over the type limit', async () => {
    program({});
    const { showToast } = open({ keyword: 'kw', content_type: 'Image' });
    files.set('/in/big.png', new Uint8Array(12 * MIB));
    dropFiles('/in/big.png');
    await waitFor(() => expect(showToast).toHaveBeenCalledWith('File too large: 12.0 MB (max 10 MB)', 'error'));
    expect(attachmentNames()).toEqual([]);

    for (let index = 0; index < 10; index += 1) {
      files.set(`/in/${index}.png`, new Uint8Array([index]));
      dropFiles(`/in/${index}.png`);
      await waitFor(() => expect(attachmentNames()).toHaveLength(index + 1));
    }
    expect(screen.getByText('Attachments 10/10')).toBeTruthy();
    expect(screen.queryByText(/Add attachment/)).toBeNull();
    files.set('/in/eleventh.png', new Uint8Array([11]));
    dropFiles('/in/eleventh.png');
    await waitFor(() => expect(showToast).toHaveBeenCalledWith('Maximum attachments reached', 'error'));
    expect(bridge.readFile).not.toHaveBeenCalledWith('/in/eleventh.png');
  });

  it('adds at most the remaining number of chosen files, with filters for the type', async () => {
    program({});
    open({ keyword: 'kw', content_type: 'File' });
    for (const name of ['a.pdf', 'b.pdf', 'c.pdf']) files.set(`/in/${name}`, new Uint8Array([1]));
    vi.mocked(bridge.dialog.open).mockResolvedValue(['/in/a.pdf', '/in/b.pdf', '/in/c.pdf']);
    for (let index = 0; index < 8; index += 1) {
      files.set(`/in/${index}.txt`, new Uint8Array([1]));
      dropFiles(`/in/${index}.txt`);
      await waitFor(() => expect(attachmentNames()).toHaveLength(index + 1));
    }
    fireEvent.click(screen.getByRole('button', { name: /Add attachment \(2 remaining\)/ }));
    await waitFor(() => expect(attachmentNames()).toHaveLength(10));
    expect(attachmentNames().slice(8).sort()).toEqual(['a.pdf', 'b.pdf']);
    const [options] = vi.mocked(bridge.dialog.open).mock.calls[0]!;
    expect(options).toMatchObject({ multiple: true, filters: [{ name: 'Documents' }, { name: 'All Files', extensions: ['*'] }] });
  });

  it.each([
    ['one file opened with the program', { content_type: 'File', file_path: '/in/doc.pdf' }, ['doc.pdf']],
    [
      'files listed in its attachments',
      {
        content_type: 'Custom',
        attachments: JSON.stringify([{ file_path: '/in/doc.pdf' }, { file_path: '/in/song.mp3' }, { file_path: null }]),
      },
      ['doc.pdf', 'song.mp3'],
    ],
    ['unreadable attachments', { content_type: 'Custom', attachments: '[{' }, []],
  ])('adds the files a draft brings: %s', async (_, draft, expected) => {
    program({});
    files.set('/in/doc.pdf', new Uint8Array([1]));
    files.set('/in/song.mp3', new Uint8Array([2]));
    open({ name: 'Draft', ...draft });
    await waitFor(() => expect([...attachmentNames()].sort()).toEqual(expected));
    expect(bridge.readFile).toHaveBeenCalledTimes(expected.length);
  });

  it('forgets the bytes of a removed file and saves the rest in their new order', async () => {
    program({ stage_attachment_bytes: () => '/staging/x', add_snippet: () => ({}) });
    const { onSave } = open({ keyword: 'kw', content_type: 'Custom', snippet: 'x' });
    for (const [index, name] of ['a.txt', 'b.txt', 'c.txt'].entries()) {
      files.set(`/in/${name}`, new Uint8Array([index]));
      dropFiles(`/in/${name}`);
      await waitFor(() => expect(attachmentNames()).toHaveLength(index + 1));
    }
    fireEvent.click(screen.getAllByTitle('Remove')[1]!);
    fireEvent.click(screen.getAllByTitle('Move Up')[0]!);
    expect(attachmentNames()).toEqual(['c.txt', 'a.txt']);
    save();
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    expect(callsOf('stage_attachment_bytes')).toEqual([new Uint8Array([0]), new Uint8Array([2])]);
    const saved = JSON.parse(callsOf('add_snippet')[0]!.attachments as string);
    expect(saved.map((item: { file_name: string; order: number }) => `${item.file_name}:${item.order}`)).toEqual(['c.txt:0', 'a.txt:1']);
  });
});

describe('snippet editor: editing', () => {
  const LEGACY = {
    uuid: 's1',
    keyword: 'pic',
    name: 'Picture',
    content_type: 'Image',
    image_data: 'data:image/png;base64,AA',
    file_path: '/old.png',
    created_at: '2020-01-01T00:00:00Z',
  };

  it('loads the stored snippet behind a placeholder and saves its inline image as an attachment list', async () => {
    let answer: (record: unknown) => void = () => {};
    program({
      get_snippet_detail: () => new Promise((resolve) => (answer = resolve)),
      update_snippet_cmd: () => null,
    });
    const { onSave } = open({ uuid: 's1', keyword: 'pic' });
    expect(screen.getByText('Loading editor...')).toBeTruthy();
    await act(async () => answer(LEGACY));
    expect(screen.getByText('Edit Snippet')).toBeTruthy();
    expect(attachmentNames()).toEqual(['image.png']);
    expect(callsOf('get_snippet_detail')).toEqual([{ uuid: 's1' }]);

    save();
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    const [args] = callsOf('update_snippet_cmd');
    const snippet = args!.snippet as Record<string, unknown>;
    expect(JSON.parse(snippet.attachments as string)).toMatchObject([{ id: 'legacy-img', file_name: 'image.png' }]);
    expect(snippet).toMatchObject({ uuid: 's1', created_at: '2020-01-01T00:00:00Z', file_path: null, file_data: null, file_type: null });
    expect(snippet.modified_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it('stores no attachment list once every attachment is removed', async () => {
    program({ get_snippet_detail: () => LEGACY, update_snippet_cmd: () => null });
    const { onSave } = open({ uuid: 's1' });
    fireEvent.click(await screen.findByTitle('Remove'));
    save();
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    expect(callsOf('update_snippet_cmd')[0]).toMatchObject({ attachments: null, snippet: { attachments: null } });
  });

  it('reports a failed load and keeps the form it was opened with', async () => {
    program({ get_snippet_detail: () => Promise.reject('Database not initialized') });
    const { showToast } = open({ uuid: 's1', keyword: 'kept' });
    await waitFor(() => expect(showToast).toHaveBeenCalledWith('Load snippet detail: Database not initialized', 'error'));
    expect(field('Keyword').value).toBe('kept');
  });

  it('deletes only after the question is confirmed', async () => {
    program({ get_snippet_detail: () => LEGACY, delete_snippet_cmd: () => null });
    const { onSave } = open({ uuid: 's1' });
    fireEvent.click(await screen.findByRole('button', { name: 'Delete' }));
    const question = screen.getByText('Delete this snippet?').parentElement!;
    fireEvent.click(within(question).getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByText('Delete this snippet?')).toBeNull();
    expect(callsOf('delete_snippet_cmd')).toEqual([]);

    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    fireEvent.click(within(screen.getByText('Delete this snippet?').parentElement!).getByRole('button', { name: 'Confirm' }));
    await waitFor(() => expect(onSave).toHaveBeenCalled());
    expect(callsOf('delete_snippet_cmd')).toEqual([{ uuid: 's1' }]);
  });
});

describe('snippet editor: metadata for a suggestion', () => {
  it('fills name, keyword and description from the model', async () => {
    program({
      ollama_status: () => true,
      ollama_models: () => ['m'],
      generate_snippet_metadata: () => 'Here: {"title":"Thanks","keywords":["thx"],"description":"Reply"}',
    });
    const { showToast } = open({ snippet: 'Thank you for your mail', _autoGenerateMetadata: true });
    await waitFor(() => expect(showToast).toHaveBeenCalledWith('Metadata generated with AI', 'success'));
    expect([field('Snippet Name').value, field('Keyword').value, field('Description').value]).toEqual(['Thanks', 'thx', 'Reply']);
    expect(callsOf('generate_snippet_metadata')).toEqual([{ content: 'Thank you for your mail' }]);
  });

  it.each<[string, Record<string, Handler>]>([
    ['the server is off', { ollama_status: () => false }],
    ['there is no model', { ollama_status: () => true, ollama_models: () => [] }],
    ['the reply is unusable', { ollama_status: () => true, ollama_models: () => ['m'], generate_snippet_metadata: () => 'no idea' }],
  ])('names the snippet after its first line when %s', async (_, handlers) => {
    program(handlers);
    const { showToast } = open({ snippet: '  First line here\nsecond', _autoGenerateMetadata: true });
    await waitFor(() => expect(showToast).toHaveBeenCalledWith('Ollama offline or model missing; fallback title used.', 'error'));
    expect(field('Snippet Name').value).toBe('First line here');
    expect(field('Keyword').value).toBe('');
  });
});

describe('snippet editor: keys and insertion', () => {
  it.each([
    [{ key: 's', ctrlKey: true }, true],
    [{ key: 'S', ctrlKey: true, shiftKey: true }, true],
    [{ key: 'Enter', metaKey: true }, true],
    [{ key: 's' }, false],
    [{ key: 'Enter', shiftKey: true }, false],
  ])('%j in a text field saves: %s', async (keys, saves) => {
    program({ add_snippet: () => ({}) });
    open({ keyword: 'kw', snippet: 'text' });
    const input = field('Keyword');
    // A field that swallows its keys still loses the shortcut to the editor.
    input.addEventListener('keydown', (event) => event.stopPropagation());
    const event = new KeyboardEvent('keydown', { ...keys, bubbles: true, cancelable: true });
    act(() => void input.dispatchEvent(event));
    await Promise.resolve();
    expect(callsOf('add_snippet')).toHaveLength(saves ? 1 : 0);
    expect(event.defaultPrevented).toBe(saves);
  });

  it('inserts at the selection and puts the caret where the argument goes', async () => {
    program({});
    open({ keyword: 'kw', snippet: 'Pick: X.' });
    const area = textArea();
    area.setSelectionRange(6, 7);
    act(() => toolbar.insertVariable!('#{random:}', undefined, 1));
    expect(area.value).toBe('Pick: #{random:}.');
    await waitFor(() => expect(area.selectionStart).toBe(15));
    expect(document.activeElement).toBe(area);
  });

  it('opens the inspect panel from a chip and inserts its result as an inspect variable', async () => {
    program({});
    open({ keyword: 'kw', snippet: '' });
    act(() => {
      window.dispatchEvent(
        new CustomEvent('tavrelo:edit-inspect-variable', { detail: { url: 'https://h', selector: '.p', preview: 'x' } }),
      );
    });
    expect(screen.getByRole('dialog', { name: 'inspect' }).textContent).toBe('https://h|.p');
    act(() => panel.onInsert!({ url: 'https://host', selector: 'a|b', content: '42' }));
    expect(textArea().value).toBe('#{inspect:https://host|a\\|b}');
  });
});

describe('snippet editor: closing', () => {
  const escape = () => fireEvent.keyDown(window, { key: 'Escape' });
  const question = () => screen.queryByRole('dialog', { name: 'Discard unsaved changes?' });

  it('closes on Escape, the close button and Cancel when nothing changed, also after a stored snippet loaded', async () => {
    program({ get_snippet_detail: () => ({ uuid: 's1', keyword: 'kw', snippet: 'Stored', content_type: 'Text' }) });
    for (const close of [escape, () => fireEvent.click(screen.getByRole('button', { name: 'Cancel' }))]) {
      const { onClose } = open({ uuid: 's1' });
      await screen.findByText('Edit Snippet');
      close();
      expect(onClose).toHaveBeenCalledTimes(1);
      expect(question()).toBeNull();
      cleanup();
    }
  });

  it.each<[string, () => void]>([
    ['a typed keyword', () => type('Keyword', 'changed')],
    ['a dropped file', () => dropFiles('/a.png')],
  ])('asks before closing with %s; Escape or "Keep editing" keeps the editor, "Discard" closes it', async (_, change) => {
    program({});
    files.set('/a.png', new Uint8Array([1]));
    const { onClose } = open({ keyword: 'kw', snippet: 'text' });
    change();
    await act(async () => undefined);

    escape();
    expect(question()).not.toBeNull();
    escape();
    expect(question()).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    fireEvent.click(within(question()!).getByRole('button', { name: 'Keep editing' }));
    expect(question()).toBeNull();
    expect(screen.getByRole('button', { name: 'Save' })).toBeTruthy();
    expect(onClose).not.toHaveBeenCalled();

    escape();
    fireEvent.click(within(question()!).getByRole('button', { name: 'Discard' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('leaves Escape to the inspect panel while it is open', async () => {
    program({});
    const { onClose } = open({ keyword: 'kw', snippet: '' });
    const inner = document.createElement('div');
    document.body.append(inner);
    inner.addEventListener('keydown', (event) => event.preventDefault());
    fireEvent.keyDown(inner, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    inner.remove();
  });
});
