import { describe, expect, it, vi } from 'vitest';
import { createTranslator, translateEnglish } from './translator';
import { linuxTranslations, translations } from './translations';

const placeholders = (text: string) => (text.match(/\{\d\}/g) ?? []).sort();

describe('translation table', () => {
  const englishKeys = Object.keys(translations.en).sort();

  it('holds the same 813 keys in both languages', () => {
    expect(Object.keys(translations.id).sort()).toEqual(englishKeys);
    expect(englishKeys).toHaveLength(813);
  });

  it('has no empty text, and both texts of a key carry the same placeholders, each once', () => {
    for (const key of englishKeys) {
      const english = translations.en[key as keyof typeof translations.en];
      const indonesian = translations.id[key as keyof typeof translations.id];
      expect(english.trim(), key).not.toBe('');
      expect(indonesian.trim(), key).not.toBe('');
      expect(placeholders(indonesian), key).toEqual(placeholders(english));
      expect(new Set(placeholders(english)).size, key).toBe(placeholders(english).length);
    }
  });
});

describe('createTranslator', () => {
  it.each([
    [undefined, 'General & Desktop'],
    ['en', 'General & Desktop'],
    ['id', 'Umum & Desktop'],
    ['fr', 'Umum & Desktop'],
    ['ID', 'Umum & Desktop'],
    ['', 'Umum & Desktop'],
  ])('translates tabGeneral for the code %j', (code, text) => {
    expect(createTranslator(code)('tabGeneral')).toBe(text);
  });

  it('gives the key itself for a key the table lacks, in both languages', () => {
    expect(createTranslator('en')('noSuchKey')).toBe('noSuchKey');
    expect(createTranslator('id')('noSuchKey', 'x')).toBe('noSuchKey');
    expect(createTranslator('en')('toString')).toBe('toString');
  });

  it('leaves a placeholder without an argument as written and ignores extra arguments', () => {
    const t = createTranslator('en');
    expect(t('confirmUpdateAvailable')).toBe('New version {0} is available. Install and restart?');
    expect(t('confirmUpdateAvailable', '1.2.3', 'ignored')).toBe('New version 1.2.3 is available. Install and restart?');
  });

  it('inserts an argument literally, "$&" included', () => {
    expect(createTranslator('en')('speechError', '$&')).toBe(translations.en.speechError.replace('{0}', () => '$&'));
    expect(createTranslator('en')('speechError', '$&')).toContain('$&');
    expect(createTranslator('en')('speechError', "$'$`")).toContain("$'$`");
  });

  it('fills an argument that itself holds "{1}" with the next argument', () => {
    const template = translations.en.embeddingIndexStatus;
    const expected = template.replace('{0}', '7').replace('{1}', '{1}');
    expect(createTranslator('en')('embeddingIndexStatus', '{1}', 7)).toBe(expected);
    expect(expected.indexOf('7')).toBe(template.indexOf('{0}'));
  });

  it('converts arguments to text', () => {
    expect(createTranslator('en')('toastUpdateFailed', 404)).toBe('Update Check Failed: 404');
    expect(createTranslator('id')('toastUpdateFailed', null)).toBe('Pemeriksaan Pembaruan Gagal: null');
  });
});

describe('createTranslator on a Linux desktop', () => {
  it.each([
    ['en', 'launchOnStartup', 'Launch on Windows Startup', 'Launch at Log-in'],
    ['id', 'launchOnStartup', 'Jalankan saat Startup Windows', 'Jalankan saat Masuk'],
    ['en', 'openTaskManager', 'Open Task Manager', 'Open System Monitor'],
    ['en', 'tabGeneral', 'General & Desktop', 'General & Desktop'],
    ['en', 'appWhitelistPlaceholder', 'e.g. notepad.exe, code.exe (comma-separated)', 'e.g. gedit, code (comma-separated)'],
  ] as const)('reads %s %s as %j on Windows and %j on Linux', (language, key, windows, linux) => {
    expect(createTranslator(language, 'windows')(key)).toBe(windows);
    expect(createTranslator(language, 'linux')(key)).toBe(linux);
  });

  it('names no Windows part in any Linux text, in both languages', () => {
    for (const table of [linuxTranslations.en, linuxTranslations.id]) {
      for (const [key, text] of Object.entries(table)) expect(text, key).not.toMatch(/Windows|WebView2|Explorer|Task Manager|\.exe\b/);
    }
  });

  it('takes the desktop from the boot document', () => {
    const meta = document.createElement('meta');
    meta.name = 'tavrelo-desktop';
    meta.content = 'linux';
    document.head.prepend(meta);
    try {
      expect(createTranslator('en')('showInExplorer')).toBe('Show in Files');
    } finally {
      meta.remove();
    }
    expect(createTranslator('en')('showInExplorer')).toBe('Show in Explorer');
  });
});

describe('translateEnglish', () => {
  it('reads the English column only', () => {
    expect(translateEnglish('hubConfirmCancel')).toBe('Cancel');
    expect(translateEnglish('missingKey', 'a')).toBe('missingKey');
  });
});

describe('readLanguagePreference', () => {
  it.each([
    ['id', 'id'],
    ['en', 'en'],
    ['ID', 'en'],
    [null, 'en'],
  ])('reads %j as %j', async (stored, language) => {
    vi.resetModules();
    vi.doMock('../bridge', () => ({ invoke: vi.fn(async () => stored) }));
    const { readLanguagePreference } = await import('./languagePreference');
    expect(await readLanguagePreference()).toBe(language);
  });

  it('falls back to English when the read fails', async () => {
    vi.resetModules();
    vi.doMock('../bridge', () => ({ invoke: vi.fn(async () => Promise.reject('Database not initialized')) }));
    const { readLanguagePreference } = await import('./languagePreference');
    expect(await readLanguagePreference()).toBe('en');
  });
});
