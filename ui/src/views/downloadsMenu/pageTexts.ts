import type { Language } from '../../i18n';
import type { TextPairs } from '../../i18n/textPairs';

// The page's texts that follow the interface language; the footer and the tooltips stay English.
const pageTexts = {
  searchPlaceholder: ['Search in Downloads...', 'Cari di folder Download...'],
  unableToRead: ['Unable to read folder: ', 'Gagal membaca folder: '],
  noMatch: ['No matching files.', 'Tidak ada file yang cocok.'],
  emptyFolder: ['Downloads folder is empty.', 'Folder Download kosong.'],
} satisfies TextPairs;

export type PageTextKey = keyof typeof pageTexts;

export function pageText(language: Language): (key: PageTextKey) => string {
  const column = language === 'id' ? 1 : 0;
  return (key) => pageTexts[key][column];
}
