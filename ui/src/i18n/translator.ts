import { desktopKind, type DesktopKind } from '../bridge/identity';
import { linuxTranslations, translations } from './translations';

export type Language = 'en' | 'id';
export type Translator = (key: string, ...args: unknown[]) => string;

const has = (table: Readonly<Record<string, string>>, key: string) => Object.prototype.hasOwnProperty.call(table, key);

function lookup(table: Readonly<Record<string, string>>, key: string): string | undefined {
  return has(table, key) && table[key] !== '' ? table[key] : undefined;
}

// Replaces the first "{i}" with the i-th argument, in order, each in the text as changed so far.
// The argument goes in as it is: nothing in it is special (a function replacer keeps "$&" literal).
export function fillPlaceholders(text: string, args: readonly unknown[]): string {
  return args.reduce<string>((current, arg, index) => current.replace(`{${index}}`, () => String(arg)), text);
}

// "en" looks up English; every other code looks up Indonesian and falls back to English; a key
// without a text gives the key itself. On a Linux desktop the texts that name Windows things
// read as Linux names them.
export function createTranslator(language: string = 'en', desktop: DesktopKind = desktopKind()): Translator {
  const english: Readonly<Record<string, string>>[] = [translations.en];
  const indonesian: Readonly<Record<string, string>>[] = [translations.id];
  if (desktop === 'linux') {
    english.unshift(linuxTranslations.en);
    indonesian.unshift(linuxTranslations.id);
  }
  const find = (tables: Readonly<Record<string, string>>[], key: string) =>
    tables.reduce<string | undefined>((found, table) => found ?? lookup(table, key), undefined);
  return (key, ...args) => {
    const text = language === 'en' ? find(english, key) : (find(indonesian, key) ?? find(english, key));
    return fillPlaceholders(text ?? key, args);
  };
}

// The chat action cards: English only.
export function translateEnglish(key: string, ...args: unknown[]): string {
  return fillPlaceholders(lookup(translations.en, key) ?? key, args);
}
