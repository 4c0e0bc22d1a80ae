import type { Translator } from '../../../i18n';
import { Selector, type SelectorOption } from '../controls/Selector';
import { SettingsRow } from '../controls/SettingsRow';
import { SwitchButton } from '../controls/SwitchButton';
import { withCurrent, type SpeechSettings } from './speechSettings';
import type { SpeechText, SpeechTextKey } from './speechTexts';
import type { StoreChange } from './useSpeechSettings';

// What every group of speech rows receives.
export interface SpeechRowsProps {
  t: Translator;
  text: SpeechText;
  settings: SpeechSettings;
  change: (patch: Partial<SpeechSettings>, rowLabel: string, store?: StoreChange) => void;
}

type FieldsOf<T> = { [K in keyof SpeechSettings]: SpeechSettings[K] extends T ? K : never }[keyof SpeechSettings];
type SwitchField = FieldsOf<boolean>;
type TextField = FieldsOf<string>;
type NumberField = FieldsOf<number>;

interface RowSpec<F> {
  field: F;
  label: SpeechTextKey;
  hint?: SpeechTextKey;
}

const testIdOf = (field: string) => `speech-${field.replaceAll('_', '-')}`;

export function SpeechSwitchRow({
  t,
  text,
  settings,
  change,
  field,
  label,
  hint,
  store,
}: SpeechRowsProps & RowSpec<SwitchField> & { store?: (next: boolean) => Promise<unknown> }) {
  const on = settings[field];
  return (
    <SettingsRow label={text(label)} hint={hint && text(hint)}>
      <SwitchButton
        on={on}
        onText={`✅ ${t('enabled')}`}
        offText={`⚪ ${t('disabled')}`}
        sound="toggle_001.ogg"
        onToggle={() => change({ [field]: !on }, text(label), store && (() => store(!on)))}
        testId={testIdOf(field)}
      />
    </SettingsRow>
  );
}

export function SpeechSelectRow({
  text,
  settings,
  change,
  field,
  label,
  hint,
  options,
  store,
}: SpeechRowsProps &
  RowSpec<TextField> & { options: readonly SelectorOption[]; store?: (next: string) => Promise<unknown> }) {
  const value = settings[field] ?? '';
  return (
    <SettingsRow label={text(label)} hint={hint && text(hint)}>
      <Selector
        value={value}
        options={withCurrent(options, value)}
        onChange={(next) => change({ [field]: next }, text(label), store && (() => store(next)))}
        ariaLabel={text(label)}
        testId={testIdOf(field)}
      />
    </SettingsRow>
  );
}

export function SpeechNumberRow({
  text,
  settings,
  change,
  field,
  label,
  hint,
  values,
  shown = String,
}: SpeechRowsProps & RowSpec<NumberField> & { values: readonly number[]; shown?: (value: number) => string }) {
  const value = String(settings[field]);
  const options = values.map((number) => ({ value: String(number), label: shown(number) }));
  return (
    <SettingsRow label={text(label)} hint={hint && text(hint)}>
      <Selector
        value={value}
        options={withCurrent(options, value)}
        onChange={(next) => change({ [field]: Number(next) }, text(label))}
        ariaLabel={text(label)}
        testId={testIdOf(field)}
      />
    </SettingsRow>
  );
}
