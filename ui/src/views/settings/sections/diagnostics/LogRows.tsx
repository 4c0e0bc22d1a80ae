import { useState } from 'react';
import { invoke } from '../../../../bridge';
import { Button } from '../../../../components/Button';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import { Selector } from '../../controls/Selector';
import { SettingsRow } from '../../controls/SettingsRow';
import type { SectionProps } from '../../types';
import { sectionText } from '../sectionTexts';
import { INITIAL_LOG_LEVEL, LOG_LEVELS } from './diagnosticRecords';

const LEVEL_OPTIONS = LOG_LEVELS.map((level) => ({ value: level, label: level }));

// The log level, clearing the log files and opening their folder.
export function LogRows({ language }: Pick<SectionProps, 'language'>) {
  const { showToast } = useToast();
  const local = sectionText(language);
  const [level, setLevel] = useState<string>(INITIAL_LOG_LEVEL);
  const [clearing, setClearing] = useState(false);

  const changeLevel = async (next: string) => {
    const former = level;
    setLevel(next);
    try {
      await invoke('set_log_level', { level: next });
      showToast(local('logLevelSet', next), 'success');
    } catch (error) {
      setLevel(former);
      reportError(error, showToast, 'Failed to set log level');
    }
  };

  const clearLogs = async () => {
    setClearing(true);
    try {
      const deleted = await invoke<number>('clear_system_logs');
      showToast(local('logsCleared', deleted), 'success');
    } catch (error) {
      reportError(error, showToast, 'Failed to clear logs');
    } finally {
      setClearing(false);
    }
  };

  const openFolder = async () => {
    try {
      await invoke('open_log_folder');
    } catch (error) {
      reportError(error, showToast, 'Failed to open the logs folder');
    }
  };

  return (
    <>
      <SettingsRow label={local('logLevel')} hint={local('logLevelHint')}>
        <Selector
          value={level}
          options={LEVEL_OPTIONS}
          onChange={changeLevel}
          ariaLabel={local('logLevel')}
          testId="select-log-level"
        />
      </SettingsRow>
      <SettingsRow label={local('clearLogs')} hint={local('clearLogsHint')}>
        <Button variant="secondary" loading={clearing} onClick={clearLogs} data-testid="clear-logs">
          🗑️ {local('clearLogs')}
        </Button>
      </SettingsRow>
      <SettingsRow label={local('openLogFolder')} hint={local('openLogFolderHint')}>
        <Button variant="secondary" onClick={openFolder} data-testid="open-log-folder">
          📂 {local('openLogFolder')}
        </Button>
      </SettingsRow>
    </>
  );
}
