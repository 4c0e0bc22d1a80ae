import { invoke } from '../../../bridge';
import { useToast } from '../../../services/toast';
import { Selector } from '../controls/Selector';
import { SettingsRow } from '../controls/SettingsRow';
import { SwitchButton } from '../controls/SwitchButton';
import type { SectionProps } from '../types';
import { retentionOptions } from './clipboardRetention';
import { sectionText } from './sectionTexts';
import { storeSwitchAtOnce } from './storeAtOnce';

// Retention and recommendations are stored by the Save batch; the privacy blur at once.
export default function ClipboardHistorySection({ t, language, values, update }: SectionProps) {
  const { showToast } = useToast();
  const local = sectionText(language);

  const toggleBlur = () =>
    storeSwitchAtOnce({
      next: !values.blur_enabled,
      show: (state) => update({ blur_enabled: state }),
      store: (state) => invoke('set_blur_enabled', { enabled: state }),
      successText: (state) => t(state ? 'blurEnabled' : 'blurDisabled'),
      errorContext: 'Failed to toggle privacy blur',
      showToast,
    });

  return (
    <>
      <SettingsRow label={t('autoDeletionInterval')} hint={local('retentionHint')}>
        <Selector
          value={values.clipboard_retention}
          options={retentionOptions(t, values.clipboard_retention)}
          onChange={(retention) => update({ clipboard_retention: retention })}
          ariaLabel={t('autoDeletionInterval')}
          testId="select-clipboard-retention"
        />
      </SettingsRow>
      <SettingsRow label={local('snippetRecommendations')} hint={local('snippetRecommendationsHint')}>
        <SwitchButton
          on={values.recommendations_enabled}
          onText={`💡 ${t('enabled')}`}
          offText={`⚪ ${t('disabled')}`}
          sound="click_001.ogg"
          onToggle={() => update({ recommendations_enabled: !values.recommendations_enabled })}
          testId="switch-recommendations"
        />
      </SettingsRow>
      <SettingsRow label={t('blurSensitive')} hint={t('blurSensitiveDesc')}>
        <SwitchButton
          on={values.blur_enabled}
          onText={`🙈 ${t('enabled')}`}
          offText={`👁️ ${t('disabled')}`}
          sound="click_001.ogg"
          onToggle={toggleBlur}
          testId="switch-privacy-blur"
        />
      </SettingsRow>
    </>
  );
}
