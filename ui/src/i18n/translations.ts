import { frameTexts } from './tables/frame';
import { linuxDesktopTexts } from './tables/linuxDesktop';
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

function column<T extends TextPairs>(texts: T, index: 0 | 1): Readonly<Record<keyof T, string>> {
  return Object.fromEntries(Object.entries(texts).map(([key, pair]) => [key, pair[index]])) as Record<keyof T, string>;
}

// Both languages hold the same keys: each key is written once with its two texts.
export const translations: Readonly<{ en: LanguageTable; id: LanguageTable }> = Object.freeze({
  en: Object.freeze(column(allTexts, 0)),
  id: Object.freeze(column(allTexts, 1)),
});

// Only keys of the tables above: a Linux text always has a text it stands for elsewhere.
const linuxTexts: Partial<Record<TranslationKey, readonly [string, string]>> = linuxDesktopTexts;

// The texts that read differently on a Linux desktop, by language.
export const linuxTranslations: Readonly<{ en: Partial<LanguageTable>; id: Partial<LanguageTable> }> = Object.freeze({
  en: Object.freeze(column(linuxTexts as TextPairs, 0)),
  id: Object.freeze(column(linuxTexts as TextPairs, 1)),
});
