import { useState } from 'react';
import { dialog, invoke } from '../../../../bridge';
import { Button } from '../../../../components/Button';
import { playSound } from '../../../../services/sound';
import { useToast } from '../../../../services/toast';
import { SettingsRow } from '../../controls/SettingsRow';
import type { SectionProps } from '../../types';
import { counted, formatBackupSize, type BackupInfo } from './backupInfo';
import '../sections.css';

const SECOND_DELETE_CONFIRMATION = 'Are you sure? Confirm deletion to proceed. This cannot be undone.';

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

// Making a backup, and the backups of the local folder: restore, show in the file manager, delete.
export default function BackupRestoreSection({ t, language, values, reload }: SectionProps) {
  const { showToast } = useToast();
  const [busy, setBusy] = useState(false);
  const backups = values.backups;
  const fail = (error: unknown) => showToast(errorText(error), 'error');

  const create = async () => {
    setBusy(true);
    try {
      const info = await invoke<Partial<BackupInfo>>('create_backup');
      playSound('confirmation_001.ogg');
      showToast(t('toastBackupCreated', String(info?.snippet_count ?? 0), String(info?.group_count ?? 0)));
      reload();
    } catch (error) {
      fail(error);
    } finally {
      setBusy(false);
    }
  };

  const restore = async (filename: string) => {
    playSound('click_001.ogg');
    if (!(await dialog.confirm(t('confirmRestoreBackup', filename), { kind: 'warning' }))) return;
    try {
      await invoke('restore_backup', { filename });
      playSound('confirmation_001.ogg');
      showToast(t('toastBackupRestored'));
      reload();
    } catch (error) {
      fail(error);
    }
  };

  const reveal = async (filename: string) => {
    playSound('click_001.ogg');
    try {
      await invoke('reveal_backup_cmd', { filename });
    } catch (error) {
      fail(error);
    }
  };

  const remove = async (filename: string) => {
    playSound('error_001.ogg');
    if (!(await dialog.confirm(t('confirmDeleteBackup', filename), { kind: 'warning' }))) return;
    if (!(await dialog.confirm(SECOND_DELETE_CONFIRMATION, { kind: 'warning' }))) return;
    try {
      await invoke('delete_backup', { filename });
      playSound('drop_001.ogg');
      reload();
    } catch (error) {
      fail(error);
    }
  };

  const locale = language === 'id' ? 'id-ID' : 'en-US';
  return (
    <>
      <p className="settings-section-description" data-testid="automatic-backups-note">
        {t('automaticBackupsNote')}
      </p>
      <SettingsRow label={t('createBackupDesc')}>
        <Button variant="primary" loading={busy} onClick={create} data-testid="create-backup">
          {busy ? '' : '📦 '}
          {t('createBackup')}
        </Button>
      </SettingsRow>
      {backups.length > 0 && (
        <div className="backup-list">
          <div className="backup-list-caption">{t('savedBackupsWithCount', String(backups.length))}</div>
          {backups.map((backup) => (
            <div key={backup.filename} className="backup-card" data-testid="backup-card">
              <div className="backup-card-text">
                <strong className="backup-card-name">{backup.filename}</strong>
                <span className="backup-card-meta">
                  {new Date(backup.created_at).toLocaleString(locale)} · {counted(backup.snippet_count, 'snippet')} ·{' '}
                  {counted(backup.group_count, 'group')} · {formatBackupSize(backup.size_bytes)}
                </span>
              </div>
              <div className="backup-card-actions">
                <Button variant="primary" size="sm" onClick={() => restore(backup.filename)} data-testid="restore-backup">
                  ♻️ {t('restore')}
                </Button>
                <Button
                  variant="secondary"
                  size="sm"
                  title={t('showInExplorer')}
                  onClick={() => reveal(backup.filename)}
                  data-testid="reveal-backup"
                >
                  📂
                </Button>
                <Button
                  variant="danger"
                  size="sm"
                  title={t('delete')}
                  onClick={() => remove(backup.filename)}
                  data-testid="delete-backup"
                >
                  🗑
                </Button>
              </div>
            </div>
          ))}
        </div>
      )}
    </>
  );
}
