import { invoke } from '../../../bridge';
import { Button } from '../../../components/Button';
import type { Translator } from '../../../i18n';
import { SettingsRow } from '../controls/SettingsRow';
import { MemoryLine } from './memoryLine';
import { errorText, logErrorToProgram } from './programLog';
import { useMemoryStatus, type SystemRamStatus } from './useMemoryStatus';
import { useTimedMessage } from './useTimedMessage';

export const TRIM_MESSAGE_MS = 3500;

// The memory line with the Task Manager button, and the working-set trim.
export function MemoryRows({ t }: { t: Translator }) {
  const memory = useMemoryStatus();
  const [trimMessage, showTrimMessage] = useTimedMessage(TRIM_MESSAGE_MS);

  const openTaskManager = () => {
    invoke('open_task_manager').catch((error: unknown) =>
      logErrorToProgram('SYSTEM', `Failed to open Task Manager: ${errorText(error)}`),
    );
  };

  const trim = () => {
    invoke<SystemRamStatus>('trim_system_memory').then(
      (status) => {
        memory.replace(status);
        showTrimMessage(t('memoryTrimSuccess'));
      },
      (error: unknown) => {
        showTrimMessage(t('memoryTrimFailed'));
        logErrorToProgram('SYSTEM', `Failed to trim system memory: ${errorText(error)}`);
        memory.refresh();
      },
    );
  };

  return (
    <>
      <SettingsRow label={`🖥️ ${t('systemMemory')}`} hint={<MemoryLine status={memory.status} />}>
        <Button variant="secondary" className="settings-wide-button" onClick={openTaskManager}>
          📊 {t('openTaskManager')}
        </Button>
      </SettingsRow>
      <SettingsRow label={`🧹 ${t('memoryTrimming')}`} hint={trimMessage ?? t('memoryTrimmingDesc')}>
        <Button variant="secondary" className="settings-wide-button" soundEffect="confirmation_001.ogg" onClick={trim}>
          🧹 {t('trimMemory')}
        </Button>
      </SettingsRow>
    </>
  );
}
