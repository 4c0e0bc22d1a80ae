import { act, fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastText } from '../../test/renderSection';
import { formatBackupSize, readBackupList, type BackupInfo } from './backupInfo';

vi.mock('../../../../bridge', () => import('../test/sectionBridge'));
vi.mock('../../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../test/sectionBridge');
const { playSound } = await import('../../../../services/sound');
const { default: BackupRestoreSection } = await import('./BackupRestoreSection');

const settle = () => act(async () => {});

const backup = (filename: string, size_bytes: number): BackupInfo => ({
  filename,
  created_at: '2026-03-01T14:05:09+00:00',
  snippet_count: 3,
  group_count: 1,
  size_bytes,
  has_attachments: false,
});

const SECOND_QUESTION = 'Are you sure? Confirm deletion to proceed. This cannot be undone.';

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.mocked(playSound).mockClear();
});

describe('formatBackupSize', () => {
  it.each([
    [1023, '1023 B'],
    [2048, '2.0 KB'],
    [3 * 1024 * 1024, '3072.0 KB'],
  ])('%d bytes read %s', (bytes, text) => expect(formatBackupSize(bytes)).toBe(text));

  it('keeps only listed records', () => {
    expect(readBackupList([backup('a.zip', 1), { nope: 1 }, null])).toEqual([backup('a.zip', 1)]);
    expect(readBackupList('x')).toEqual([]);
  });
});

describe('BackupRestoreSection', () => {
  it('shows only the create row without backups, and one card per backup', () => {
    const empty = renderSection(BackupRestoreSection);
    expect(screen.queryByTestId('backup-card')).toBeNull();
    // Where the automatic backups go, and that they are plain text, is said before any exists.
    const note = screen.getByTestId('automatic-backups-note').textContent ?? '';
    expect(note).toContain('"Tavrelo Backups" in your Documents folder');
    expect(note).toContain('plain text');
    empty.unmount();

    renderSection(BackupRestoreSection, { values: { backups: [backup('backup_a.zip', 2048), backup('b.json', 900)] } });
    expect(screen.getByText('Saved Backups (2)')).toBeTruthy();
    const cards = screen.getAllByTestId('backup-card');
    expect(cards).toHaveLength(2);
    expect(within(cards[0]!).getByText('backup_a.zip')).toBeTruthy();
    expect(cards[0]!.textContent).toContain('3 snippets · 1 group · 2.0 KB');
    expect(cards[1]!.textContent).toContain('900 B');
  });

  it('creates a backup, reports its counts and reloads; a refusal is an error toast', async () => {
    const reload = vi.fn();
    bridge.answer('create_backup', () => backup('backup_new.zip', 10));
    renderSection(BackupRestoreSection, { reload });
    fireEvent.click(screen.getByTestId('create-backup'));
    await settle();
    expect(toastText()).toBe('✅ Backup created: 3 snippets, 1 groups');
    expect(playSound).toHaveBeenCalledWith('confirmation_001.ogg');
    expect(reload).toHaveBeenCalledTimes(1);

    bridge.answer('create_backup', () => {
      throw 'Backup cancelled by user';
    });
    fireEvent.click(screen.getByTestId('create-backup'));
    await settle();
    expect(toastText()).toBe('Backup cancelled by user');
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('restores only when confirmed', async () => {
    const reload = vi.fn();
    const questions: unknown[] = [];
    let confirmed = false;
    bridge.answer('plugin:dialog|message', ({ message }) => {
      questions.push(message);
      return confirmed;
    });
    bridge.answer('restore_backup', () => [3, 1]);
    renderSection(BackupRestoreSection, { values: { backups: [backup('backup_a.zip', 10)] }, reload });
    fireEvent.click(screen.getByTestId('restore-backup'));
    await settle();
    expect(bridge.callsOf('restore_backup')).toEqual([]);
    expect(questions).toEqual(['Restore backup "backup_a.zip"? Current data will be replaced.']);

    confirmed = true;
    fireEvent.click(screen.getByTestId('restore-backup'));
    await settle();
    expect(bridge.callsOf('restore_backup')).toEqual([{ filename: 'backup_a.zip' }]);
    expect(toastText()).toBe('✅ Backup restored');
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['the first', [false], 0],
    ['the second', [true, false], 0],
    ['neither', [true, true], 1],
  ])('deletes nothing when %s confirmation is refused', async (_name, answers, deletes) => {
    const questions: unknown[] = [];
    const queue = [...answers];
    bridge.answer('plugin:dialog|message', ({ message }) => {
      questions.push(message);
      return queue.shift();
    });
    bridge.answer('delete_backup', () => null);
    renderSection(BackupRestoreSection, { values: { backups: [backup('backup_a.zip', 10)] } });
    fireEvent.click(screen.getByTestId('delete-backup'));
    await settle();
    expect(bridge.callsOf('delete_backup')).toHaveLength(deletes);
    expect(questions[0]).toBe('Delete backup "backup_a.zip"?');
    if (answers.length > 1) expect(questions[1]).toBe(SECOND_QUESTION);
  });

  it('reveals the file and shows a failure as an error toast', async () => {
    bridge.answer('reveal_backup_cmd', () => {
      throw 'Backup file not found';
    });
    renderSection(BackupRestoreSection, { values: { backups: [backup('backup_a.zip', 10)] } });
    fireEvent.click(screen.getByTestId('reveal-backup'));
    await settle();
    expect(bridge.callsOf('reveal_backup_cmd')).toEqual([{ filename: 'backup_a.zip' }]);
    expect(toastText()).toBe('Backup file not found');
  });
});
