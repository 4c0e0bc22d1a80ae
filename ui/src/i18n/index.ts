export { translations, type TranslationKey } from './translations';
export { createTranslator, fillPlaceholders, translateEnglish, type Language, type Translator } from './translator';
export { readLanguagePreference } from './languagePreference';
