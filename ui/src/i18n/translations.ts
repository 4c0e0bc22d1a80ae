import { frameTexts } from './tables/frame';
import { pomodoroTexts } from './tables/pomodoro';
import { productivityTexts } from './tables/productivity';
import { referencesTexts } from './tables/references';
import { settingsTexts } from './tables/settings';
import { snippetsTexts } from './tables/snippets';
import { statisticsTexts } from './tables/statistics';
import type { TextPairs } from './textPairs';

const allTexts = {
  ...frameTexts,
  ...settingsTexts,
  ...snippetsTexts,
  ...statisticsTexts,
  ...pomodoroTexts,
  ...productivityTexts,
  ...referencesTexts,
} satisfies TextPairs;

export type TranslationKey = keyof typeof allTexts;
export type LanguageTable = Readonly<Record<TranslationKey, string>>;

function column(index: 0 | 1): LanguageTable {
  return Object.fromEntries(Object.entries(allTexts).map(([key, pair]) => [key, pair[index]])) as LanguageTable;
}

// Both languages hold the same keys: each key is written once with its two texts.
export const translations: Readonly<{ en: LanguageTable; id: LanguageTable }> = Object.freeze({
  en: Object.freeze(column(0)),
  id: Object.freeze(column(1)),
});
