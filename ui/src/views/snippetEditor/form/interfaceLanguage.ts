import { translations, type Language, type Translator } from '../../../i18n';

// The interface language behind a translator: the editor's opener hands over only the translator.
export function interfaceLanguageOf(t: Translator): Language {
  return t('insert') === translations.id.insert ? 'id' : 'en';
}
