import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
const bridge = await import('../../test/bridgeDouble');
const { default: JournalPage } = await import('./JournalPage');

const settle = () => act(async () => {});

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('get_preference', () => null);
  bridge.answer('is_journal_generating', () => false);
});

async function renderPage() {
  render(
    <ToastProvider>
      <JournalPage language="en" />
    </ToastProvider>,
  );
  await settle();
}

const pageText = () => document.body.textContent ?? '';

describe('journal page before tracking was turned on', () => {
  it('shows the empty state and the way to start, never the code', async () => {
    bridge.answer('get_journal_entries', () => Promise.reject('ACTIVITY_KEY_MISSING'));
    bridge.answer('trigger_journal_generation', () => Promise.reject('ACTIVITY_KEY_MISSING'));
    await renderPage();
    expect(screen.getByText('No journal entries yet.')).toBeTruthy();
    expect(pageText()).toContain('Turn activity tracking on in Statistics → Digital Tracker');
    expect(document.querySelector('.activity-error')).toBeNull();

    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Generate now' }));
    });
    expect(document.querySelector('.activity-journal-generation-error')?.textContent).toBe(
      'Activity tracking has not been turned on yet. Turn activity tracking on in Statistics → Digital Tracker.',
    );
    expect(pageText()).not.toContain('ACTIVITY_KEY_MISSING');
  });

  it.each([
    ['ACTIVITY_DB_DECRYPTION_FAILED', "could not be opened with this computer's key"],
    ['database is locked', 'database is locked'],
  ])('words a failed read (%s) and shows no empty state', async (error, shown) => {
    bridge.answer('get_journal_entries', () => Promise.reject(error));
    await renderPage();
    expect(document.querySelector('.activity-error')?.textContent).toContain(shown);
    expect(screen.queryByText('No journal entries yet.')).toBeNull();
  });
});
