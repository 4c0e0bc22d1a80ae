import { invoke } from '../../../bridge';
import { setAudioFeedbackEnabled } from '../../../services/sound';
import { useToast } from '../../../services/toast';
import { reportError } from '../../../utils/apiError';
import { Selector } from '../controls/Selector';
import { SettingsRow } from '../controls/SettingsRow';
import { SwitchButton } from '../controls/SwitchButton';
import type { SectionProps } from '../types';

const SOUND_THEMES = [
  { value: 'default', label: 'Default' },
  { value: 'mechanical', label: 'Mechanical' },
  { value: 'glass', label: 'Glass' },
  { value: 'water', label: 'Water' },
  { value: 'silent', label: 'Silent' },
] as const;

// The page-wide sound switch and the expansion sound theme. Both stay in force on the page when
// the program refuses to store them.
export function SoundRows({ t, values, update }: SectionProps) {
  const { showToast } = useToast();

  // The switch's own sound plays before the change, so it is heard only when turning sounds off.
  const toggleSounds = () => {
    const next = !values.audio_feedback;
    update({ audio_feedback: next });
    setAudioFeedbackEnabled(next);
    invoke('set_preference', { key: 'audio_feedback', value: String(next) }).catch((error: unknown) =>
      reportError(error, showToast, 'Failed to toggle audio feedback'),
    );
  };

  const pickTheme = (theme: string) => {
    update({ sound_theme: theme });
    invoke('set_preference', { key: 'sound_theme', value: theme }).catch((error: unknown) =>
      reportError(error, showToast, 'Failed to change sound theme'),
    );
  };

  return (
    <>
      <SettingsRow label={t('globalSoundEffects')} hint={t('soundEffectsDescription')}>
        <SwitchButton
          on={values.audio_feedback}
          onText={`🔊 ${t('enabled')}`}
          offText={`🔇 ${t('disabled')}`}
          sound="toggle_001.ogg"
          onToggle={toggleSounds}
          testId="global-sound-effects"
        />
      </SettingsRow>
      <SettingsRow label={t('expansionSoundTheme')} hint="Audio profile played when snippets expand">
        <Selector
          value={values.sound_theme}
          options={SOUND_THEMES}
          onChange={pickTheme}
          ariaLabel={t('expansionSoundTheme')}
          testId="sound-theme"
        />
      </SettingsRow>
    </>
  );
}
