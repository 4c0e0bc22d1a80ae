import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DragDrop } from '../../bridge';

vi.mock('../../bridge', () => ({
  invoke: vi.fn(),
  readFile: vi.fn(),
  getCurrentWindow: vi.fn(),
}));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));

const bridge = await import('../../bridge');
const { playSound } = await import('../../services/sound');
const { resetEvictionSafetyForTests } = await import('../../services/evictionSafety');
const { ToastProvider } = await import('../../services/toast');
const { default: AiSnippetMagicMenu } = await import('./AiSnippetMagicMenu');

const GROUPS = [
  { uuid: 'g-personal', name: 'Personal' },
  { uuid: 'g-companion', name: 'My AI Companion' },
  { uuid: 'g-work', name: 'Work Mail' },
];
const FENCED = 'Here you go:\n```json\n{"name": "Signature", "keyword": "sig", "description": "Mail end", "group": "WORK MAIL"}\n```';

type Handler = (args: unknown) => unknown;

// The program as the page sees it: answers by command, every call recorded.
function program(overrides: Record<string, Handler> = {}) {
  const handlers: Record<string, Handler> = {
    get_groups: () => GROUPS,
    generate_snippet_metadata: () => FENCED,
    stage_attachment_bytes: () => '/staged/1',
    add_snippet: () => ({ uuid: 'new' }),
    hide_ai_creator_menu: () => null,
    eviction_safety_generation: () => 0,
    report_eviction_safety: () => ({ accepted: true, staleGeneration: false }),
    ...overrides,
  };
  vi.mocked(bridge.invoke).mockImplementation(async (command: string, args?: unknown) => {
    const handler = handlers[command];
    if (!handler) throw new Error(`unexpected ${command}`);
    return handler(args);
  });
}

const callsOf = (command: string) =>
  vi.mocked(bridge.invoke).mock.calls.filter(([name]) => name === command).map(([, args]) => args);

let dragDrop: (drop: DragDrop) => void;
let focusChanged: (focused: boolean) => void;
const windowHide = vi.fn(() => Promise.resolve());

function renderPage() {
  render(
    <ToastProvider>
      <AiSnippetMagicMenu />
    </ToastProvider>,
  );
  return screen.getByPlaceholderText('Type your snippet text and press Enter to generate metadata…') as HTMLTextAreaElement;
}

async function generate(text: string) {
  const prompt = renderPage();
  await waitFor(() => expect(callsOf('get_groups')).toHaveLength(1));
  fireEvent.change(prompt, { target: { value: text } });
  fireEvent.keyDown(prompt, { key: 'Enter' });
  await screen.findByText('Save Snippet');
}

const fieldValue = (label: string) => (screen.getByLabelText(label) as HTMLInputElement).value;

describe('AI snippet creator', () => {
  beforeEach(() => {
    resetEvictionSafetyForTests();
    vi.mocked(bridge.invoke).mockReset();
    vi.mocked(bridge.readFile).mockReset();
    windowHide.mockClear();
    vi.mocked(bridge.getCurrentWindow).mockReturnValue({
      hide: windowHide,
      onFocusChanged: (handler: (focused: boolean) => void) => {
        focusChanged = handler;
        return Promise.resolve(() => {});
      },
      onDragDrop: (handler: (drop: DragDrop) => void) => {
        dragDrop = handler;
        return Promise.resolve(() => {});
      },
    } as never);
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => vi.useRealTimers());

  it('fills the form from a fenced answer and leaves the companion groups out', async () => {
    program();
    await generate('  Best regards,\nAnn  ');
    expect(callsOf('generate_snippet_metadata')).toEqual([{ content: 'Best regards,\nAnn' }]);
    expect([fieldValue('Name'), fieldValue('Keyword'), fieldValue('Description')]).toEqual(['Signature', 'sig', 'Mail end']);
    expect(fieldValue('Group')).toBe('g-work');
    expect(fieldValue('Content')).toBe('Best regards,\nAnn');
    const options = Array.from((screen.getByLabelText('Group') as HTMLSelectElement).options).map((o) => o.text);
    expect(options).toEqual(['No Group', 'Personal', 'Work Mail']);
    expect(screen.getByText('Esc Close')).toBeTruthy();
  });

  it('ignores Enter on blank text and Shift+Enter', async () => {
    program();
    const prompt = renderPage();
    fireEvent.change(prompt, { target: { value: '   ' } });
    fireEvent.keyDown(prompt, { key: 'Enter' });
    fireEvent.change(prompt, { target: { value: 'text' } });
    fireEvent.keyDown(prompt, { key: 'Enter', shiftKey: true });
    await act(async () => {});
    expect(callsOf('generate_snippet_metadata')).toEqual([]);
  });

  it('derives name and keyword when the model fails, with the manual-entry toast', async () => {
    program({
      generate_snippet_metadata: () => {
        throw 'connection reset';
      },
    });
    await generate('Hello world, more');
    expect([fieldValue('Name'), fieldValue('Keyword'), fieldValue('Group')]).toEqual([
      'Hello world, more',
      'hello-world-more',
      'g-personal',
    ]);
    expect(screen.getByRole('status').textContent).toBe(
      'Metadata generation timed out or failed, you can enter details manually',
    );
    expect(console.error).toHaveBeenCalledWith('Failed to generate metadata:', 'connection reset');
  });

  it('shows the limit message when the model reports a quota error', async () => {
    program({
      generate_snippet_metadata: () => {
        throw '429 Too Many Requests';
      },
    });
    await generate('text');
    expect(screen.getByRole('status').textContent).toContain('AI Quota / Limit Exceeded');
  });

  it('drops an answer that arrives after Discard', async () => {
    let answer: (text: string) => void = () => {};
    program({ generate_snippet_metadata: () => new Promise((resolve) => (answer = resolve)) });
    const prompt = renderPage();
    fireEvent.change(prompt, { target: { value: 'late' } });
    fireEvent.keyDown(prompt, { key: 'Enter' });
    await screen.findByText('Analyzing text and attachments to generate metadata…');
    fireEvent.keyDown(window, { key: 'Escape' });
    await waitFor(() => expect(callsOf('hide_ai_creator_menu')).toHaveLength(1));
    await act(async () => answer(FENCED));
    expect(screen.queryByText('Save Snippet')).toBeNull();
    expect(prompt.value).toBe('');
  });

  it('saves a text snippet as AI-made, with the defaults for blank fields, then closes', async () => {
    program({ generate_snippet_metadata: () => '{"keyword": "", "name": ""}' });
    await generate('Plain text');
    fireEvent.click(screen.getByText('Save Snippet'));
    await waitFor(() => expect(callsOf('hide_ai_creator_menu')).toHaveLength(1));
    expect(callsOf('add_snippet')).toEqual([
      {
        keyword: 'ai-snippet',
        name: 'AI Snippet',
        description: '',
        groupId: 'g-personal',
        snippetText: 'Plain text',
        aiGenerated: true,
        contentType: 'Text',
        fileBytes: null,
        filePath: null,
        fileType: null,
        attachments: null,
        attachmentPaths: null,
      },
    ]);
    expect(playSound).toHaveBeenCalledWith('confirmation_001.ogg');
    expect(screen.getByRole('status').textContent).toBe('Snippet saved successfully');
    expect(screen.queryByText('Save Snippet')).toBeNull();
  });

  it('keeps the form when the save fails, showing the error text', async () => {
    program({
      add_snippet: () => {
        throw 'Keyword already exists';
      },
    });
    await generate('Text');
    fireEvent.click(screen.getByText('Save Snippet'));
    await waitFor(() => expect(screen.getByRole('status').textContent).toBe('Keyword already exists'));
    expect(screen.getByText('Save Snippet')).toBeTruthy();
    expect(callsOf('hide_ai_creator_menu')).toEqual([]);
  });

  it('attaches desktop files once each, leaves an unreadable one out, and saves a single image', async () => {
    program({ generate_snippet_metadata: () => 'nothing useful' });
    vi.mocked(bridge.readFile).mockImplementation(async (path) => {
      if (path.endsWith('gone.txt')) throw 'No such file';
      return Uint8Array.from([137, 80, 78, 71]);
    });
    const prompt = renderPage();
    await act(async () => dragDrop({ label: 'ai-creator-menu', type: 'over', paths: [] }));
    expect(screen.getByText('Drop attachments here')).toBeTruthy();
    await act(async () => dragDrop({ label: 'ai-creator-menu', type: 'drop', paths: ['/home/u/Pics/logo.PNG', 'C:\\x\\gone.txt'] }));
    expect(screen.queryByText('Drop attachments here')).toBeNull();
    expect(screen.getByText('logo.PNG')).toBeTruthy();
    expect(screen.getByText('(4 B)')).toBeTruthy();
    expect(screen.queryByText('gone.txt')).toBeNull();
    expect(screen.getByRole('status').textContent).toBe('Failed to read file: No such file');

    await act(async () => dragDrop({ label: 'ai-creator-menu', type: 'drop', paths: ['/home/u/Pics/logo.PNG'] }));
    expect(screen.getAllByText('logo.PNG')).toHaveLength(1);
    expect(screen.getByRole('status').textContent).toBe('1 file(s) attached');

    fireEvent.keyDown(prompt, { key: 'Enter' });
    await screen.findByText('Save Snippet');
    expect(callsOf('generate_snippet_metadata')).toEqual([
      { content: 'logo.PNG\n\nAttached files (1):\n- logo.PNG (image, png)' },
    ]);
    expect(fieldValue('Keyword')).toBe('logo-png');
    fireEvent.click(screen.getByText('Save Snippet'));
    await waitFor(() => expect(callsOf('add_snippet')).toHaveLength(1));
    expect(Array.from(callsOf('stage_attachment_bytes')[0] as Uint8Array)).toEqual([137, 80, 78, 71]);
    const saved = callsOf('add_snippet')[0] as Record<string, unknown>;
    const [item] = JSON.parse(saved.attachments as string);
    expect(saved).toMatchObject({
      contentType: 'Image',
      filePath: '/home/u/Pics/logo.PNG',
      fileType: 'png',
      attachmentPaths: [[`${item.id}_logo.PNG`, '/staged/1']],
    });
    expect(item).toEqual({
      id: expect.stringMatching(/^att-[0-9a-f-]{36}$/),
      type: 'image',
      file_name: 'logo.PNG',
      file_type: 'png',
      file_path: '/home/u/Pics/logo.PNG',
      image_data: null,
      file_size: 4,
      order: 0,
    });
  });

  it('saves two pasted files as Custom, without a single file path or type', async () => {
    program();
    const prompt = renderPage();
    const files = [new File(['abc'], 'notes.md', { type: 'text/markdown' }), new File(['x'], 'a.wav', { type: '' })];
    const pasted = new Event('paste', { bubbles: true, cancelable: true });
    Object.assign(pasted, {
      clipboardData: { items: files.map((file) => ({ kind: 'file', getAsFile: () => file })) },
    });
    fireEvent(prompt, pasted);
    expect(pasted.defaultPrevented).toBe(true);
    await screen.findByText('notes.md');
    fireEvent.click(screen.getByLabelText('Remove notes.md'));
    expect(playSound).toHaveBeenCalledWith('error_001.ogg');
    expect(screen.queryByText('notes.md')).toBeNull();
    fireEvent(prompt, pasted);
    await screen.findByText('notes.md');
    fireEvent.change(prompt, { target: { value: 'Two files' } });
    fireEvent.keyDown(prompt, { key: 'Enter' });
    fireEvent.click(await screen.findByText('Save Snippet'));
    await waitFor(() => expect(callsOf('add_snippet')).toHaveLength(1));
    const saved = callsOf('add_snippet')[0] as Record<string, unknown>;
    expect(saved).toMatchObject({ contentType: 'Custom', filePath: null, fileType: null });
    const items = JSON.parse(saved.attachments as string);
    expect(items.map((item: { file_name: string; type: string; order: number }) => [item.file_name, item.type, item.order])).toEqual([
      ['a.wav', 'audio', 0],
      ['notes.md', 'file', 1],
    ]);
  });

  it('reports a draft as unsafe to evict and an empty form as safe', async () => {
    program();
    const prompt = renderPage();
    const lastReport = () => callsOf('report_eviction_safety').at(-1) as Record<string, unknown> | undefined;
    await waitFor(() => expect(lastReport()).toMatchObject({ revision: 1, safeToEvict: true, initialized: true }));
    fireEvent.change(prompt, { target: { value: 'draft' } });
    await waitFor(() => expect(lastReport()).toMatchObject({ revision: 2, dirty: true, safeToEvict: false }));
    fireEvent.keyDown(prompt, { key: 'Enter' });
    await screen.findByText('Discard');
    fireEvent.click(screen.getByText('Discard'));
    await waitFor(() => expect(lastReport()).toMatchObject({ dirty: false, safeToEvict: true }));
    expect(callsOf('hide_ai_creator_menu')).toEqual([]);
  });

  it('reloads the groups when the window gains the focus, and hides itself when the command fails', async () => {
    program({
      hide_ai_creator_menu: () => {
        throw 'not allowed';
      },
    });
    renderPage();
    await waitFor(() => expect(callsOf('get_groups')).toHaveLength(1));
    await act(async () => focusChanged(true));
    expect(callsOf('get_groups')).toHaveLength(2);
    fireEvent.keyDown(screen.getByText('✨'), { key: 'Escape' });
    await waitFor(() => expect(windowHide).toHaveBeenCalledTimes(1));
    expect(callsOf('hide_ai_creator_menu')).toHaveLength(1);
  });
});
