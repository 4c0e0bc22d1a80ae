import { useState } from 'react';
import { dialog, invoke } from '../../../bridge';
import { Button } from '../../../components/Button';
import { useToast } from '../../../services/toast';
import { reportError } from '../../../utils/apiError';
import { checkForUpdatesManually } from '../../../utils/updates';
import { SettingsRow } from '../controls/SettingsRow';
import { SwitchButton } from '../controls/SwitchButton';
import type { SectionProps } from '../types';
import { sectionText } from './sectionTexts';
import { storeSwitchAtOnce } from './storeAtOnce';

// The automatic update check, a manual check and the rollback to the previous release.
export default function ApplicationUpdatesSection({ t, language, values, update }: SectionProps) {
  const { showToast } = useToast();
  const local = sectionText(language);
  const [checking, setChecking] = useState(false);
  const [rollingBack, setRollingBack] = useState(false);

  // Stored at once and written again by the Save batch.
  const toggleAutoUpdate = () =>
    storeSwitchAtOnce({
      next: !values.auto_update_enabled,
      show: (state) => update({ auto_update_enabled: state }),
      store: (state) => invoke('set_preference', { key: 'auto_update_enabled', value: state ? 'true' : 'false' }),
      errorContext: 'Failed to toggle automatic updates',
      showToast,
    });

  const checkNow = async () => {
    setChecking(true);
    try {
      await checkForUpdatesManually(t, showToast);
    } finally {
      setChecking(false);
    }
  };

  const rollBack = async () => {
    setRollingBack(true);
    try {
      if (!(await dialog.confirm(local('confirmRollback'), { title: t('rollbackToPreviousVersion'), kind: 'warning' })))
        return;
      // On success the program restarts and this call never answers.
      await invoke('rollback_to_previous_version');
    } catch (error) {
      reportError(error, showToast, 'Failed to roll back');
    } finally {
      setRollingBack(false);
    }
  };

  return (
    <>
      <SettingsRow label={t('enableUpdateNotifications')} hint={local('autoUpdateHint')}>
        <SwitchButton
          on={values.auto_update_enabled}
          onText={`🔄 ${t('enabled')}`}
          offText={`⚪ ${t('disabled')}`}
          sound="click_001.ogg"
          onToggle={toggleAutoUpdate}
          testId="switch-auto-update"
        />
      </SettingsRow>
      <SettingsRow label={t('checkUpdates')} hint={t('checkForNewVersion')}>
        <Button variant="secondary" loading={checking} onClick={checkNow} data-testid="check-updates">
          🔍 {t('checkUpdates')}
        </Button>
      </SettingsRow>
      <SettingsRow label={t('rollbackToPreviousVersion')} hint={local('rollbackHint')}>
        <Button
          variant="secondary"
          loading={rollingBack}
          onClick={rollBack}
          data-testid="rollback"
        >
          ⏪ {t('rollback')}
        </Button>
      </SettingsRow>
    </>
  );
}
