import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const confirm = vi.fn(async () => true);
vi.mock('../../bridge', async () => ({ ...(await import('../../test/bridgeDouble')), dialog: { confirm } }));
vi.mock('../../services/sound', () => ({ playSound: vi.fn(), preloadSounds: vi.fn() }));

const bridge = await import('../../test/bridgeDouble');
const { ToastProvider } = await import('../../services/toast');
const { resetCompanionCachesForTests } = await import('../../services/companionPreload');
const { SessionHistory } = await import('./SessionHistory');

const SESSIONS = [
  { session_id: 's1', created_at: '2026-03-01 10:00:00', title: 'Budget Planning', preview: 'budget' },
  { session_id: 's2', created_at: '2026-03-02 10:00:00', title: '', preview: 'Untitled preview' },
];

function show() {
  render(
    <ToastProvider>
      <SessionHistory />
    </ToastProvider>,
  );
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  resetCompanionCachesForTests();
  confirm.mockReset();
  confirm.mockResolvedValue(true);
  bridge.answer('get_companion_sessions_cmd', () => SESSIONS);
  bridge.answer('get_companion_chat_history_cmd', () => [
    ['user', 'Captured context:\nx\n\nSaved prompt (Sum):\nhello'],
    ['ai', 'The **answer**'],
  ]);
});

describe('the chatbot history', () => {
  it('lists sessions by title, else preview, and shows an expanded one with its context folded', async () => {
    show();
    expect(await screen.findByText('Budget Planning')).toBeTruthy();
    expect(screen.getByText('Untitled preview')).toBeTruthy();
    fireEvent.click(screen.getByText('Budget Planning'));
    expect(await screen.findByText('Prompt: Sum')).toBeTruthy();
    expect(screen.getByText('📎 Attached Context')).toBeTruthy();
    expect(screen.getByText('hello')).toBeTruthy();
    expect(screen.getByText('🤖 Tavrelo AI')).toBeTruthy();
  });

  it.each([
    ['succeeds', () => '/home/me/companion-session-s1.md', 'Exported session to Markdown file.'],
    [
      'is cancelled',
      () => {
        throw 'cancelled';
      },
      'Failed to export session',
    ],
  ])('an export that %s says so', async (_, reply, message) => {
    bridge.answer('export_companion_session_cmd', reply);
    show();
    await screen.findByText('Budget Planning');
    fireEvent.click(screen.getAllByRole('button', { name: 'Export to Markdown' })[0]!);
    expect(await screen.findByText(message)).toBeTruthy();
    expect(bridge.callsOf('export_companion_session_cmd')).toEqual([{ sessionId: 's1' }]);
  });

  it('deletes only after confirming, and deleting the expanded session collapses it', async () => {
    bridge.answer('clear_companion_chat_history_cmd', () => null);
    show();
    fireEvent.click(await screen.findByText('Budget Planning'));
    await screen.findByText('Prompt: Sum');

    confirm.mockResolvedValueOnce(false);
    fireEvent.click(screen.getAllByRole('button', { name: 'Delete session' })[0]!);
    await waitFor(() => expect(confirm).toHaveBeenCalledTimes(1));
    expect(bridge.callsOf('clear_companion_chat_history_cmd')).toEqual([]);

    fireEvent.click(screen.getAllByRole('button', { name: 'Delete session' })[0]!);
    expect(await screen.findByText('Session deleted.')).toBeTruthy();
    expect(confirm).toHaveBeenLastCalledWith('Are you sure you want to delete this session transcript?', expect.anything());
    expect(bridge.callsOf('clear_companion_chat_history_cmd')).toEqual([{ sessionId: 's1' }]);
    expect(screen.queryByText('Budget Planning')).toBeNull();
    expect(screen.queryByText('Prompt: Sum')).toBeNull();
  });

  it('says when there is nothing to show', async () => {
    bridge.answer('get_companion_sessions_cmd', () => []);
    show();
    expect(await screen.findByText('No recent sessions found.')).toBeTruthy();
  });
});
