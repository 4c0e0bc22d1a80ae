import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { JournalEntryDialog } from './JournalEntryDialog';
import type { JournalEntry } from './journalModel';

vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));

const entry: JournalEntry = {
  id: 'manual_1',
  date: '2026-12-01',
  title: 'Deep day',
  emoji: '🧠',
  timestamp: '17:05',
  rawText: '# Morning\n\n**done**',
  dominantState: 'deep_work',
};

function renderDialog(onSave = vi.fn(async () => true), onCorrect = vi.fn(async () => true)) {
  const handlers = { onClose: vi.fn(), onCopy: vi.fn(), onDelete: vi.fn(), onSave, onCorrect };
  render(<JournalEntryDialog entry={entry} {...handlers} />);
  return handlers;
}

describe('JournalEntryDialog', () => {
  it('renders the text as markdown and stays open for clicks inside it', () => {
    const { onClose } = renderDialog();
    expect(screen.getByRole('heading', { name: 'Morning' })).toBeTruthy();
    expect(screen.getByText('done').closest('strong')).not.toBeNull();
    fireEvent.mouseDown(screen.getByText('done'));
    fireEvent.click(screen.getByText('done'));
    expect(onClose).not.toHaveBeenCalled();
  });

  it('saves the edited text and keeps the editor open when saving fails', async () => {
    const onSave = vi.fn(async () => false);
    renderDialog(onSave);
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    const editor = screen.getByLabelText('Journal text');
    expect((editor as HTMLTextAreaElement).value).toBe(entry.rawText);
    fireEvent.change(editor, { target: { value: 'changed' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(onSave).toHaveBeenCalledWith(entry, 'changed'));
    expect(screen.getByLabelText('Journal text')).toBeTruthy();
  });

  it('sends a claim correction only with both texts and closes the form once it is stored', async () => {
    const onCorrect = vi.fn(async () => false);
    renderDialog(undefined, onCorrect);
    fireEvent.click(screen.getByRole('button', { name: 'Correct a claim' }));
    const submit = screen.getByRole('button', { name: 'Submit correction' });
    fireEvent.change(screen.getByLabelText('Wrong claim'), { target: { value: ' met Ana ' } });
    expect((submit as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Correction'), { target: { value: 'emailed Ana' } });
    fireEvent.click(submit);
    await waitFor(() => expect(onCorrect).toHaveBeenCalledWith(entry, 'met Ana', 'emailed Ana'));
    // Not stored: the form stays, ready for another try once the first has ended.
    expect(screen.getByLabelText('Wrong claim')).toBeTruthy();
    await waitFor(() => expect((submit as HTMLButtonElement).disabled).toBe(false));
    onCorrect.mockResolvedValue(true);
    fireEvent.click(submit);
    await waitFor(() => expect(screen.queryByLabelText('Wrong claim')).toBeNull());
  });
});
