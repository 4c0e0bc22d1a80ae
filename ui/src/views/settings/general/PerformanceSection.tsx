import { invoke } from '../../../bridge';
import { useToast } from '../../../services/toast';
import { reportError } from '../../../utils/apiError';
import { SettingsRow } from '../controls/SettingsRow';
import { SwitchButton } from '../controls/SwitchButton';
import { storeSwitchAtOnce } from '../sections/storeAtOnce';
import type { SectionProps } from '../types';
import { MemoryRows } from './MemoryRows';

// Start at sign-in, the web views' graphics processor, and the memory rows.
export default function PerformanceSection({ t, values, update }: SectionProps) {
  const { showToast } = useToast();
  const enabled = t('enabled');
  const disabled = t('disabled');

  const toggleAutoStartup = () =>
    storeSwitchAtOnce({
      next: !values.auto_startup,
      show: (state) => update({ auto_startup: state }),
      store: (state) => invoke(state ? 'enable_auto_startup' : 'disable_auto_startup'),
      successText: (state) => t(state ? 'startupEnabledToast' : 'startupDisabledToast'),
      errorContext: 'Failed to toggle auto-startup',
      showToast,
    });

  // Shown once stored: the program reads it at its next start.
  const toggleHardwareAcceleration = () => {
    const next = !values.hardware_acceleration;
    invoke('set_preference', { key: 'hardware_acceleration', value: String(next) }).then(
      () => {
        update({ hardware_acceleration: next });
        showToast(t(next ? 'toastHwAccelEnabled' : 'toastHwAccelDisabled'));
      },
      (error: unknown) => reportError(error, showToast, 'Failed to toggle hardware acceleration'),
    );
  };

  return (
    <>
      <SettingsRow label={t('launchOnStartup')} hint={t('launchOnStartupDesc')}>
        <SwitchButton
          on={values.auto_startup}
          onText={`✅ ${enabled}`}
          offText={`⚪ ${disabled}`}
          sound="click_001.ogg"
          onToggle={toggleAutoStartup}
          testId="launch-on-startup"
        />
      </SettingsRow>
      <SettingsRow
        label={t('hardwareAcceleration')}
        hint={
          <>
            {t('hardwareAccelerationDesc')} <strong className="settings-warning">{t('requiresRestart')}</strong>
          </>
        }
      >
        <SwitchButton
          on={values.hardware_acceleration}
          onText={`⚡ ${enabled}`}
          offText={`🔧 ${disabled}`}
          sound="tick_001.ogg"
          onToggle={toggleHardwareAcceleration}
          testId="hardware-acceleration"
        />
      </SettingsRow>
      <MemoryRows t={t} />
    </>
  );
}
