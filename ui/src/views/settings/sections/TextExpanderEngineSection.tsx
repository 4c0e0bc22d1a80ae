import { invoke } from '../../../bridge';
import { useToast } from '../../../services/toast';
import { SettingsRow } from '../controls/SettingsRow';
import { SwitchButton } from '../controls/SwitchButton';
import type { SectionProps } from '../types';
import { storeSwitchAtOnce } from './storeAtOnce';

const SWITCH_SOUND = 'click_001.ogg';

// Background expansion, its notifications and expansion inside password fields; each switch
// stores its state at once.
export default function TextExpanderEngineSection({ t, values, update }: SectionProps) {
  const { showToast } = useToast();
  const switchText = (on: string, off: string) => ({
    onText: `${on} ${t('enabled')}`,
    offText: `${off} ${t('disabled')}`,
  });

  const toggleExpansion = () =>
    storeSwitchAtOnce({
      next: !values.keyboard_hook_active,
      show: (state) => update({ keyboard_hook_active: state }),
      store: (state) => invoke('toggle_keyboard_hook', { enabled: state }),
      successText: (state) => t(state ? 'toastTextExpanderEnabled' : 'toastTextExpanderPaused'),
      errorContext: 'Failed to toggle text expander',
      showToast,
    });

  const toggleNotifications = () =>
    storeSwitchAtOnce({
      next: !values.notifications_enabled,
      show: (state) => update({ notifications_enabled: state }),
      store: (state) => invoke('toggle_notifications', { enabled: state }),
      successText: (state) => t(state ? 'toastNotificationsEnabled' : 'toastNotificationsDisabled'),
      errorContext: 'Failed to toggle notifications',
      showToast,
    });

  const toggleSecureInput = () =>
    storeSwitchAtOnce({
      next: !values.allow_secure_input_expansion,
      show: (state) => update({ allow_secure_input_expansion: state }),
      store: (state) =>
        invoke('set_preference', { key: 'allow_secure_input_expansion', value: state ? 'true' : 'false' }),
      successText: (state) => t(state ? 'toastSecureInputExpansionEnabled' : 'toastSecureInputExpansionDisabled'),
      errorContext: 'Failed to toggle expansion in password fields',
      showToast,
    });

  return (
    <>
      <SettingsRow label={t('backgroundTextExpansion')} hint={t('textExpanderDescription')}>
        <SwitchButton
          on={values.keyboard_hook_active}
          {...switchText('✅', '⏸️')}
          sound={SWITCH_SOUND}
          onToggle={toggleExpansion}
          testId="switch-background-expansion"
        />
      </SettingsRow>
      <SettingsRow label={t('desktopNotifications')}>
        <SwitchButton
          on={values.notifications_enabled}
          {...switchText('🔔', '🔕')}
          sound={SWITCH_SOUND}
          onToggle={toggleNotifications}
          testId="switch-notifications"
        />
      </SettingsRow>
      <SettingsRow label={t('allowSecureInputExpansion')} hint={t('allowSecureInputExpansionHint')}>
        <SwitchButton
          on={values.allow_secure_input_expansion}
          {...switchText('🔓', '🔒')}
          sound={SWITCH_SOUND}
          onToggle={toggleSecureInput}
          testId="switch-secure-input-expansion"
        />
      </SettingsRow>
    </>
  );
}
