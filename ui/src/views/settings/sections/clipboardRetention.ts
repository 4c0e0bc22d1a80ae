import type { Translator } from '../../../i18n';
import type { SelectorOption } from '../controls/Selector';

// The stored retention texts ("N days", "N months", "N years") with their labels.
const RETENTION_CHOICES: readonly { value: string; labelKey: string }[] = [
  { value: '1 day', labelKey: 'oneDay' },
  { value: '7 days', labelKey: 'oneWeek' },
  { value: '1 month', labelKey: 'oneMonth' },
  { value: '2 months', labelKey: 'twoMonths' },
  { value: '3 months', labelKey: 'threeMonths' },
  { value: '4 months', labelKey: 'fourMonths' },
  { value: '5 months', labelKey: 'fiveMonths' },
  { value: '6 months', labelKey: 'sixMonths' },
  { value: '7 months', labelKey: 'sevenMonths' },
  { value: '8 months', labelKey: 'eightMonths' },
  { value: '9 months', labelKey: 'nineMonths' },
  { value: '10 months', labelKey: 'tenMonths' },
  { value: '11 months', labelKey: 'elevenMonths' },
  { value: '1 year', labelKey: 'oneYear' },
];

// A stored text that is none of the choices (written by an older version or by hand) stays
// selectable under its own text, so the selector never shows a value other than the held one.
export function retentionOptions(t: Translator, held: string): SelectorOption[] {
  const options = RETENTION_CHOICES.map((choice) => ({ value: choice.value, label: t(choice.labelKey) }));
  if (!options.some((option) => option.value === held)) options.push({ value: held, label: held });
  return options;
}
