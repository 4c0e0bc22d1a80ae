import type { Dayjs } from 'dayjs';

// The date library with zones and the builder's locales, fetched the first time a preview needs
// them so that none of it weighs on the page's first load.

export type DateLibrary = typeof import('dayjs');
export type { Dayjs };

const LOCALE_FILES: Readonly<Record<string, () => Promise<{ default: ILocale }>>> = {
  id: () => import('dayjs/locale/id.js'),
  es: () => import('dayjs/locale/es.js'),
  fr: () => import('dayjs/locale/fr.js'),
  de: () => import('dayjs/locale/de.js'),
  ja: () => import('dayjs/locale/ja.js'),
  zh: () => import('dayjs/locale/zh.js'),
  ms: () => import('dayjs/locale/ms.js'),
  ru: () => import('dayjs/locale/ru.js'),
  pt: () => import('dayjs/locale/pt.js'),
  it: () => import('dayjs/locale/it.js'),
  nl: () => import('dayjs/locale/nl.js'),
  ar: () => import('dayjs/locale/ar.js'),
  hi: () => import('dayjs/locale/hi.js'),
};

let library: Promise<DateLibrary> | null = null;
const locales = new Map<string, Promise<void>>();

async function loadLibrary(): Promise<DateLibrary> {
  const [{ default: dayjs }, { default: utc }, { default: timezone }] = await Promise.all([
    import('dayjs'),
    import('dayjs/plugin/utc.js'),
    import('dayjs/plugin/timezone.js'),
  ]);
  dayjs.extend(utc);
  dayjs.extend(timezone);
  return dayjs;
}

// A failed fetch is forgotten, so the next preview tries again.
function remembered<T>(load: () => Promise<T>, forget: () => void): Promise<T> {
  const pending = load();
  pending.catch(forget);
  return pending;
}

export function loadDateLibrary(): Promise<DateLibrary> {
  library ??= remembered(loadLibrary, () => {
    library = null;
  });
  return library;
}

// Resolves once the locale is known to the library; English is built in and unknown codes need
// nothing (the preview then shows English names).
export async function loadDateLocale(code: string): Promise<DateLibrary> {
  const dayjs = await loadDateLibrary();
  const file = LOCALE_FILES[code];
  if (!file) return dayjs;
  let pending = locales.get(code);
  if (!pending) {
    pending = remembered(
      async () => {
        const { default: record } = await file();
        // Registered on this instance too, in case the file reached a different copy.
        dayjs.locale(record, undefined, true);
      },
      () => locales.delete(code),
    );
    locales.set(code, pending);
  }
  await pending;
  return dayjs;
}
