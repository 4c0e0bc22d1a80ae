// The error screen's own texts, chosen by the browser's language rather than the
// translation table (which may be what failed to load).

const TEXTS = {
  en: { heading: 'Something went wrong', reload: 'Reload App' },
  id: { heading: 'Terjadi kesalahan', reload: 'Muat Ulang' },
} as const;

export type LocalizedTextKey = keyof (typeof TEXTS)['en'];

export function getLocalizedText(key: LocalizedTextKey, language: string = navigator.language ?? ''): string {
  return (language.startsWith('id') ? TEXTS.id : TEXTS.en)[key];
}
