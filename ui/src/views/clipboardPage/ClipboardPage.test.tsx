import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { playSound } = await import('../../services/sound');
const { default: ClipboardPage } = await import('./ClipboardPage');

const entry = (id: number, extra = {}) => ({
  id,
  content: `entry ${id}`,
  content_type: 'Text',
  source_app: 'notepad.exe',
  created_at: new Date(Date.now() - 90_000).toISOString(),
  image_data: null,
  is_favorite: false,
  html_content: null,
  tags: null,
  pinned_order: 0,
  use_count: 1,
  content_hash: '',
  ...extra,
});

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const settle = () => advance(0);

interface Setup {
  entries?: unknown[];
  token?: string | null;
  blurred?: string[];
  online?: boolean;
}

async function openPage({ entries = [entry(3), entry(2), entry(1)], token = null, blurred = [], online = true }: Setup = {}) {
  bridge.answer('get_clipboard_history', () => entries);
  bridge.answer('get_preference', ({ key }) => (key === 'telegram_bot_token' ? token : null));
  bridge.answer('get_blurred_items', () => blurred.map((id) => ({ item_type: 'clipboard', item_id: id })));
  const onDraftSnippet = vi.fn();
  render(
    <ToastProvider>
      <ClipboardPage ollamaOnline={online} onDraftSnippet={onDraftSnippet} language="en" />
    </ToastProvider>,
  );
  await settle();
  return { onDraftSnippet };
}

const previews = () => [...document.querySelectorAll('.clipboard-entry-preview')].map((each) => each.textContent);
const toast = () => document.querySelector('.toast')?.textContent ?? null;
const sendButton = (id: number) => document.getElementById(`telegram-entry-${id}`) as HTMLButtonElement | null;

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  bridge.answer('is_blur_enabled', () => true);
  bridge.answer('list_clipboard_tags', () => []);
  bridge.answer('get_recommendations_cmd', () => []);
  vi.mocked(playSound).mockClear();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('ClipboardPage listing', () => {
  it('lists the first page unfiltered and without images, and focuses its search field', async () => {
    await openPage();
    expect(bridge.callsOf('get_clipboard_history')).toEqual([{ limit: 50, offset: 0, includeImages: false }]);
    expect(previews()).toEqual(['entry 3', 'entry 2', 'entry 1']);
    expect(document.activeElement?.id).toBe('clipboard-search-input');
  });

  it('shows entry text and rich-text captures as text, never as markup', async () => {
    const markup = '<img src="x" onerror="window.__hit = 1"><b>bold</b>';
    await openPage({ entries: [entry(1, { content: markup, content_type: 'RichText', html_content: markup })] });
    expect(previews()).toEqual([markup]);
    expect(document.querySelector('.clipboard-entry img, .clipboard-entry b')).toBeNull();
  });

  it('searches once typing pauses, and a filter lists its first page at once', async () => {
    await openPage();
    const input = document.getElementById('clipboard-search-input')!;
    fireEvent.change(input, { target: { value: 'en' } });
    fireEvent.change(input, { target: { value: ' entry 2 ' } });
    await advance(200);
    fireEvent.change(screen.getByLabelText('Type'), { target: { value: 'Code' } });
    await settle();
    expect(bridge.callsOf('get_clipboard_history').slice(1)).toEqual([
      { limit: 50, offset: 0, includeImages: false, search: 'entry 2' },
      { limit: 50, offset: 0, includeImages: false, search: 'entry 2', filter: { contentType: 'Code' } },
    ]);
  });

  it('reloads its newest entries on "clipboard-updated"', async () => {
    await openPage();
    bridge.answer('get_clipboard_history', () => [entry(4), entry(3)]);
    await act(async () => bridge.deliver('clipboard-updated', 4));
    await settle();
    expect(previews()).toEqual(['entry 4', 'entry 3']);
    expect(bridge.callsOf('list_clipboard_tags')).toHaveLength(2);
  });

  it('keeps a blurred entry blurred until it is revealed', async () => {
    await openPage({ blurred: ['2'] });
    const blurred = () => [...document.querySelectorAll('.clipboard-entry-preview.blurred-content')].map((e) => e.textContent);
    expect(blurred()).toEqual(['entry 2']);
    fireEvent.click(screen.getByRole('button', { name: '👁️ Reveal' }));
    expect(blurred()).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: '🙈 Hide' }));
    expect(blurred()).toEqual(['entry 2']);
  });
});

describe('ClipboardPage send to Telegram', () => {
  it('shows no send button without a bot token', async () => {
    await openPage({ token: '' });
    expect(document.querySelector('[id^="telegram-entry-"]')).toBeNull();
  });

  it('puts a send button on every entry while a token is stored, and sends a text as text', async () => {
    bridge.answer('telegram_send_text', () => null);
    await openPage({ token: '123:abc', entries: [entry(2), entry(1, { content_type: 'Image', content: '[Image]' })] });
    expect([sendButton(2)?.title, sendButton(1)?.title]).toEqual(['Send to Telegram', 'Send to Telegram']);
    fireEvent.click(sendButton(2)!);
    expect(sendButton(2)!.title).toBe('Sent!');
    expect(toast()).toBe('Sending to Telegram...');
    await settle();
    expect(bridge.callsOf('telegram_send_text')).toEqual([{ text: 'entry 2' }]);
    expect(toast()).toBe('Sent to Telegram successfully!');
    expect(playSound).toHaveBeenCalledWith('confirmation_001.ogg');
    await advance(1500);
    expect(sendButton(2)!.title).toBe('Send to Telegram');
  });

  it.each([
    ['a PNG data URL', 'data:image/png;base64,iVBORw0K', 'iVBORw0K'],
    ['a JPEG data URL', 'data:image/jpeg;base64,/9j/4AAQ', '/9j/4AAQ'],
    ['a WebP data URL', 'data:image/webp;base64,UklGRg', 'UklGRg'],
    ['bare base64', 'R0lGODlh', 'R0lGODlh'],
  ])('sends an image stored as %s without its prefix', async (_, stored, sent) => {
    bridge.answer('get_clipboard_image', () => stored);
    bridge.answer('telegram_send_image', () => null);
    await openPage({ token: 't', entries: [entry(7, { content_type: 'Image', content: '[Image]' })] });
    fireEvent.click(sendButton(7)!);
    await settle();
    expect(bridge.callsOf('telegram_send_image')).toEqual([{ imageBase64: sent }]);
  });

  const refuse = () => {
    throw 'Telegram Chat ID not configured (or expired)';
  };
  it.each<[string, string | null, string]>([
    ['an image entry without image data', null, 'Telegram Sync Failed: Could not retrieve image data from database.'],
    ['a refused send', 'data:image/png;base64,AAAA', 'Telegram Sync Failed: Telegram Chat ID not configured (or expired)'],
  ])('reports %s under "Telegram Sync Failed" and drops the mark at once', async (_, stored, shown) => {
    bridge.answer('get_clipboard_image', () => stored);
    bridge.answer('telegram_send_image', refuse);
    await openPage({ token: 't', entries: [entry(5, { content_type: 'Image', content: '[Image]' })] });
    fireEvent.click(sendButton(5)!);
    await settle();
    expect(toast()).toBe(shown);
    expect(sendButton(5)!.title).toBe('Send to Telegram');
  });
});

describe('ClipboardPage drafts', () => {
  it('opens the editor on a draft with the defaults at once while the model is offline', async () => {
    bridge.answer('get_groups', () => []);
    const { onDraftSnippet } = await openPage({ online: false });
    fireEvent.click(screen.getAllByRole('button', { name: 'Draft snippet' })[1]!);
    await settle();
    expect(bridge.callsOf('generate_snippet_metadata')).toEqual([]);
    expect(onDraftSnippet).toHaveBeenCalledWith({
      snippet: 'entry 2',
      name: 'Draft',
      keyword: '!draft',
      description: 'Drafted snippet',
      content_type: 'Text',
    });
  });
});

describe('ClipboardPage paste queue and pin order', () => {
  it('queues the picked entries in the order picked, pastes the first and offers the next until finished', async () => {
    bridge.answer('set_paste_queue', () => null);
    bridge.answer('paste_next_in_queue', () => false);
    bridge.answer('get_paste_queue', () => [1]);
    await openPage();
    fireEvent.click(screen.getByRole('button', { name: /Queue/ }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Select entry 1' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Select entry 3' }));
    expect(screen.getByRole('region', { name: 'Paste queue' }).textContent).toContain('Queue 2 items');
    fireEvent.click(screen.getByRole('button', { name: 'Start Queue' }));
    await settle();
    expect(bridge.callsOf('set_paste_queue')).toEqual([{ itemIds: [1, 3] }]);
    expect(bridge.callsOf('paste_next_in_queue')).toHaveLength(1);
    expect(screen.getByRole('region', { name: 'Paste queue' }).textContent).toContain('Paste queue: 1 left');
    expect(screen.queryByRole('checkbox')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Paste Next' }));
    await settle();
    expect(bridge.callsOf('paste_next_in_queue')).toHaveLength(2);
    await act(async () => bridge.deliver('queue-finished', null));
    expect(screen.queryByRole('region', { name: 'Paste queue' })).toBeNull();
  });

  it('moves a favourite in the pin order only while the whole history is listed', async () => {
    bridge.answer('reorder_clipboard_pins', () => null);
    await openPage({ entries: [entry(4, { is_favorite: true }), entry(2, { is_favorite: true }), entry(1)] });
    expect(screen.getAllByRole('button', { name: 'Move up' }).map((button) => (button as HTMLButtonElement).disabled)).toEqual([
      true,
      false,
    ]);
    fireEvent.click(screen.getAllByRole('button', { name: 'Move up' })[1]!);
    await settle();
    expect(bridge.callsOf('reorder_clipboard_pins')).toEqual([{ orderedIds: [2, 4] }]);

    fireEvent.change(screen.getByLabelText('Order'), { target: { value: 'usage_desc' } });
    await settle();
    expect(screen.queryByRole('button', { name: 'Move up' })).toBeNull();
  });
});
