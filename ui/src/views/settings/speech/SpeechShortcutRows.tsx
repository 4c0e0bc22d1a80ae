import { SettingsRow } from '../controls/SettingsRow';
import { ShortcutRecorder } from '../controls/ShortcutRecorder';
import { SHORTCUT_DEFAULTS, TRIGGER_MODES, type SpeechShortcutKey } from './speechSettings';
import { SpeechSelectRow, type SpeechRowsProps } from './SpeechRowControls';
import type { SpeechTextKey } from './speechTexts';

const SHORTCUT_ROWS: readonly (readonly [SpeechShortcutKey, SpeechTextKey])[] = [
  ['shortcut_dictate', 'shortcutDictate'],
  ['shortcut_translate', 'shortcutTranslate'],
  ['shortcut_ask_anything', 'shortcutAskAnything'],
  ['shortcut_read_aloud', 'shortcutReadAloud'],
];

// The trigger mode and the four voice shortcuts. A recorded shortcut is stored at once, and the
// program registers its shortcuts again with it.
export function SpeechShortcutRows(props: SpeechRowsProps) {
  const { t, text, settings, change } = props;
  return (
    <>
      <SpeechSelectRow {...props} field="trigger_mode" label="triggerMode" hint="triggerModeHint" options={TRIGGER_MODES} />
      {SHORTCUT_ROWS.map(([field, label]) => (
        <SettingsRow key={field} label={text(label)}>
          <ShortcutRecorder
            value={settings[field]}
            placeholder={SHORTCUT_DEFAULTS[field]}
            recordingPrompt={t('pressKeys')}
            cancelHint={t('escToCancel')}
            onChange={(shortcut) => change({ [field]: shortcut }, text(label))}
            ariaLabel={text(label)}
            testId={`speech-${field.replaceAll('_', '-')}`}
          />
        </SettingsRow>
      ))}
    </>
  );
}
