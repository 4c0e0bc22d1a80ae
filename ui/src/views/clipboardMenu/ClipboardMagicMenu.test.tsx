import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { playSound } = await import('../../services/sound');
const { default: ClipboardMagicMenu } = await import('./ClipboardMagicMenu');

const entry = (id: number, extra = {}) => ({
  id,
  content: `entry ${id}`,
  content_type: 'Text',
  source_app: 'notepad.exe',
  created_at: new Date(Date.now() - 90_000).toISOString(),
  image_data: null,
  is_favorite: false,
  ...extra,
});
const entries = (from: number, count: number) => Array.from({ length: count }, (_, i) => entry(from + i));

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

async function openMenu(pages: (args: Record<string, unknown>) => unknown = () => entries(1, 3)) {
  bridge.answer('get_clipboard_history', pages);
  const view = render(
    <ToastProvider>
      <ClipboardMagicMenu />
    </ToastProvider>,
  );
  await advance(100);
  return view;
}

const input = () => screen.getByPlaceholderText('Search clipboard history…') as HTMLInputElement;
const root = () => document.querySelector('.magic-menu-root') as HTMLElement;
const rowTexts = () => [...document.querySelectorAll('.magic-menu-item .magic-item-preview')].map((e) => e.textContent);
const key = (k: string, extra = {}) => fireEvent.keyDown(input(), { key: k, ...extra });

// A command whose answers the test releases one by one, in any order.
function heldAnswers() {
  const held: { args: Record<string, unknown>; release: (value: unknown) => void }[] = [];
  const handler = (args: Record<string, unknown>) =>
    new Promise((resolve) => held.push({ args, release: resolve }));
  return { held, handler };
}

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  bridge.answer('get_active_app_context', () => 'Notepad.EXE');
  bridge.answer('get_preference', () => null);
  bridge.answer('is_blur_enabled', () => true);
  bridge.answer('get_blurred_items', () => []);
  bridge.answer('hide_clipboard_menu', () => null);
  bridge.answer('insert_clipboard_entry', () => null);
  bridge.answer('copy_clipboard_entry', () => null);
  vi.mocked(playSound).mockClear();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('ClipboardMagicMenu loading', () => {
  it('loads the first page without images, shows the application, the rows and their age, and focuses search', async () => {
    await openMenu();
    expect(bridge.callsOf('get_clipboard_history')).toEqual([{ limit: 20, offset: 0, includeImages: false }]);
    expect(screen.getByTitle('Active application').textContent).toBe('Notepad');
    expect(rowTexts()).toEqual(['entry 1', 'entry 2', 'entry 3']);
    expect(document.querySelector('.clipboard-item-age')?.textContent).toBe('1m');
    expect(document.activeElement).toBe(input());
  });

  it('searches once per pause in typing, with the trimmed query', async () => {
    await openMenu();
    for (const text of ['n', 'no', ' note ']) {
      fireEvent.change(input(), { target: { value: text } });
      await advance(100);
    }
    expect(bridge.callsOf('get_clipboard_history')).toHaveLength(1);
    await advance(150);
    expect(bridge.callsOf('get_clipboard_history').slice(1)).toEqual([
      { limit: 20, offset: 0, includeImages: false, search: 'note' },
    ]);
  });

  it('drops the late answer of an older search', async () => {
    await openMenu();
    const { held, handler } = heldAnswers();
    bridge.answer('get_clipboard_history', handler);
    fireEvent.change(input(), { target: { value: 'old' } });
    await advance(150);
    fireEvent.change(input(), { target: { value: 'new' } });
    await advance(150);
    expect(held.map((each) => each.args.search)).toEqual(['old', 'new']);
    await act(async () => held[1]!.release([entry(9, { content: 'newer rows' })]));
    await act(async () => held[0]!.release([entry(8, { content: 'older rows' })]));
    expect(rowTexts()).toEqual(['newer rows']);
  });

  it('loads more only after a full page, from the rows shown', async () => {
    await openMenu((args) => (args.offset === 0 ? entries(1, 20) : entries(21, 5)));
    for (let i = 0; i < 17; i++) key('ArrowDown');
    await advance(0);
    expect(bridge.callsOf('get_clipboard_history').map((args) => args.offset)).toEqual([0, 20]);
    expect(rowTexts()).toHaveLength(25);
    for (let i = 0; i < 10; i++) key('ArrowDown');
    await advance(0);
    expect(bridge.callsOf('get_clipboard_history')).toHaveLength(2);
  });

  it('reloads the current search from the top when the history changes', async () => {
    await openMenu();
    fireEvent.change(input(), { target: { value: 'entry' } });
    await advance(150);
    key('ArrowDown');
    act(() => bridge.deliver('clipboard-updated', null));
    await advance(0);
    expect(bridge.callsOf('get_clipboard_history').at(-1)).toEqual({
      limit: 20,
      offset: 0,
      includeImages: false,
      search: 'entry',
    });
    expect(document.querySelector('.magic-menu-item--selected')?.id).toBe('clipboard-item-1');
  });

  it('blurs the clipboard entries the user chose, not snippets with the same id', async () => {
    bridge.answer('get_blurred_items', () => [
      { item_type: 'clipboard', item_id: '2' },
      { item_type: 'snippet', item_id: '3' },
    ]);
    await openMenu();
    const blurred = [...document.querySelectorAll('.blurred-content')].map((e) => e.textContent);
    expect(blurred).toEqual(['entry 2']);
  });
});

describe('ClipboardMagicMenu actions', () => {
  // The web view sends a mousemove when the rows appear under a resting pointer: Enter still
  // inserts the newest entry, and only a moving pointer takes the selection.
  it('a resting pointer leaves the selection on the newest entry; a moving one takes it', async () => {
    await openMenu();
    const third = document.getElementById('clipboard-item-3') as HTMLElement;
    fireEvent.mouseMove(third, { screenX: 300, screenY: 200 });
    expect(document.querySelectorAll('.magic-menu-item--selected')).toHaveLength(1);
    expect(document.querySelector('.magic-menu-item--selected')?.id).toBe('clipboard-item-1');
    key('Enter');
    expect(bridge.callsOf('insert_clipboard_entry')).toEqual([{ id: 1 }]);

    fireEvent.mouseMove(third, { screenX: 304, screenY: 203 });
    expect(document.querySelector('.magic-menu-item--selected')?.id).toBe('clipboard-item-3');
    expect(document.querySelectorAll('.magic-menu-item--selected')).toHaveLength(1);
  });

  it('Enter inserts the selected entry and clears the search', async () => {
    await openMenu();
    fireEvent.change(input(), { target: { value: 'x' } });
    key('ArrowDown');
    key('Enter');
    expect(bridge.callsOf('insert_clipboard_entry')).toEqual([{ id: 2 }]);
    expect(input().value).toBe('');
    expect(playSound).toHaveBeenCalledWith('confirmation_001.ogg');
  });

  it('the copy button marks its row for a moment without inserting', async () => {
    await openMenu();
    const copyButton = () => document.querySelectorAll('[title="Copy to clipboard"]')[1] as HTMLElement;
    fireEvent.mouseDown(copyButton());
    fireEvent.click(copyButton());
    await advance(0);
    expect(bridge.callsOf('copy_clipboard_entry')).toEqual([{ id: 2 }]);
    expect(bridge.callsOf('insert_clipboard_entry')).toEqual([]);
    expect(copyButton().className).toBe('magic-copy-btn copied');
    await advance(1500);
    expect(copyButton().className).toBe('magic-copy-btn');
  });

  it('Ctrl+C copies the selected entry and hides the menu; Escape only hides it', async () => {
    await openMenu();
    key('c', { ctrlKey: true });
    expect(bridge.callsOf('copy_clipboard_entry')).toEqual([{ id: 1 }]);
    key('Escape');
    expect(bridge.callsOf('hide_clipboard_menu')).toHaveLength(2);
    expect(bridge.callsOf('copy_clipboard_entry')).toHaveLength(1);
  });

  it('sends to the paired chat: an image as bare base64, and a failed send loses its mark', async () => {
    bridge.answer('get_preference', () => 'bot-token');
    bridge.answer('get_clipboard_image', () => 'data:image/jpeg;base64,QUJD');
    bridge.answer('telegram_send_image', () => null);
    bridge.answer('telegram_send_text', () => {
      throw 'Command telegram_send_text is not available in this build';
    });
    await openMenu(() => [entry(1, { content_type: 'Image', content: '[Image copied]' }), entry(2)]);
    const sendButton = (index: number) => document.querySelectorAll<HTMLElement>('.magic-telegram-btn')[index]!;
    fireEvent.click(sendButton(0));
    await advance(0);
    expect(bridge.callsOf('telegram_send_image')).toEqual([{ imageBase64: 'QUJD' }]);
    expect(sendButton(0).title).toBe('Sent!');
    fireEvent.click(sendButton(1));
    await advance(0);
    expect(bridge.callsOf('telegram_send_text')).toEqual([{ text: 'entry 2' }]);
    expect(sendButton(1).className).not.toContain('copied');
  });

  it('shows no send button without a paired chat', async () => {
    await openMenu();
    expect(document.querySelector('.magic-telegram-btn')).toBeNull();
  });

  it('a transform writes its result to the system clipboard only', async () => {
    bridge.answer('set_clipboard_text', () => null);
    await openMenu(() => [entry(1, { content: 'hello world' })]);
    fireEvent.click(screen.getByTitle('Transform text'));
    fireEvent.click(screen.getByRole('menuitem', { name: 'camelCase' }));
    await advance(0);
    expect(bridge.callsOf('set_clipboard_text')).toEqual([{ text: 'helloWorld' }]);
    expect(screen.queryByRole('menu')).toBeNull();
    expect(bridge.callsOf('copy_clipboard_entry')).toEqual([]);
  });
});

describe('ClipboardMagicMenu paste queue', () => {
  it('queues rows in the order chosen and starts the queue with them', async () => {
    bridge.answer('set_paste_queue', () => null);
    bridge.answer('paste_next_in_queue', () => null);
    await openMenu(() => entries(1, 4));
    key('q', { ctrlKey: true });
    key('ArrowDown');
    key('ArrowDown');
    key(' '); // 3
    key('ArrowUp');
    key(' '); // 2
    key('ArrowDown');
    key('ArrowDown');
    key(' '); // 4
    key('ArrowUp');
    key(' '); // 3 out
    key(' '); // 3 in again, last
    expect(screen.getByText('Queue 3 items')).toBeTruthy();
    expect(document.querySelectorAll('.magic-menu-item--queued')).toHaveLength(3);
    fireEvent.click(screen.getByText('Start Queue'));
    await advance(0);
    expect(bridge.callsOf('set_paste_queue')).toEqual([{ itemIds: [2, 4, 3] }]);
    expect(bridge.callsOf('paste_next_in_queue')).toHaveLength(1);
    expect(bridge.callsOf('hide_clipboard_menu')).toHaveLength(1);
    expect(document.querySelector('.is-multiselect')).toBeNull();
  });

  it('a refused queue keeps the selection and the mode; Ctrl+Q again clears them', async () => {
    bridge.answer('set_paste_queue', () => {
      throw 'Database not initialized';
    });
    await openMenu();
    key('q', { ctrlKey: true });
    key(' ');
    key('Enter');
    await advance(0);
    expect(bridge.callsOf('paste_next_in_queue')).toEqual([]);
    expect(screen.getByText('Queue 1 item')).toBeTruthy();
    key('q', { ctrlKey: true });
    expect(screen.queryByText(/^Queue /)).toBeNull();
    key('q', { ctrlKey: true });
    expect(document.querySelectorAll('.magic-menu-item--queued')).toHaveLength(0);
  });

  it('in multi-select mode a press on a row queues it instead of inserting', async () => {
    await openMenu();
    key('q', { ctrlKey: true });
    fireEvent.mouseDown(document.getElementById('clipboard-item-2') as HTMLElement);
    expect(bridge.callsOf('insert_clipboard_entry')).toEqual([]);
    expect((screen.getByLabelText('Select entry 2') as HTMLInputElement).checked).toBe(true);
    expect(root()).toBeTruthy();
  });
});
