import type { DateTimeChoices, ShiftUnit } from './dateTimeText';

// The choices the Date/Time Builder offers: units, locales, zones and format presets.

export const SHIFT_UNITS: readonly { value: ShiftUnit; labelKey: string }[] = [
  { value: 'd', labelKey: 'days' },
  { value: 'w', labelKey: 'weeks' },
  { value: 'M', labelKey: 'months' },
  { value: 'y', labelKey: 'years' },
  { value: 'h', labelKey: 'hours' },
  { value: 'm', labelKey: 'minutes' },
  { value: 's', labelKey: 'seconds' },
];

// The empty value of both lists reads "Leave blank for default".
export const BUILDER_LOCALES: readonly { value: string; label: string }[] = [
  { value: 'en', label: 'English (en)' },
  { value: 'id', label: 'Indonesian (id)' },
  { value: 'es', label: 'Spanish (es)' },
  { value: 'fr', label: 'French (fr)' },
  { value: 'de', label: 'German (de)' },
  { value: 'ja', label: 'Japanese (ja)' },
  { value: 'zh', label: 'Chinese (zh)' },
  { value: 'ms', label: 'Malay (ms)' },
  { value: 'ru', label: 'Russian (ru)' },
  { value: 'pt', label: 'Portuguese (pt)' },
  { value: 'it', label: 'Italian (it)' },
  { value: 'nl', label: 'Dutch (nl)' },
  { value: 'ar', label: 'Arabic (ar)' },
  { value: 'hi', label: 'Hindi (hi)' },
];

export const BUILDER_TIME_ZONES: readonly { value: string; label: string }[] = [
  { value: 'UTC', label: 'UTC' },
  { value: 'Asia/Jakarta', label: 'Asia/Jakarta (WIB)' },
  { value: 'Asia/Makassar', label: 'Asia/Makassar (WITA)' },
  { value: 'Asia/Jayapura', label: 'Asia/Jayapura (WIT)' },
  { value: 'America/New_York', label: 'America/New_York (EST)' },
  { value: 'America/Los_Angeles', label: 'America/Los_Angeles (PST)' },
  { value: 'Europe/London', label: 'Europe/London (GMT)' },
  { value: 'Europe/Berlin', label: 'Europe/Berlin (CET)' },
  { value: 'Asia/Tokyo', label: 'Asia/Tokyo (JST)' },
  { value: 'Asia/Shanghai', label: 'Asia/Shanghai (CST)' },
  { value: 'Australia/Sydney', label: 'Australia/Sydney (AEST)' },
];

const MONTH_FIRST_PRESETS = ['MM/DD/YYYY', 'MMM D, YYYY', 'dddd, MMMM D YYYY', 'h:mm A', 'YYYY-MM-DD'];
const DAY_FIRST_PRESETS = ['DD/MM/YYYY', 'DD MMM YYYY', 'dddd, DD MMMM YYYY', 'HH:mm', 'YYYY-MM-DD'];

export function formatPresets(locale: string): readonly string[] {
  return locale === 'en' ? MONTH_FIRST_PRESETS : DAY_FIRST_PRESETS;
}

// Indonesian interfaces start with Indonesian names, every other one with English.
export function initialChoices(language: string): DateTimeChoices {
  return {
    format: 'YYYY-MM-DD',
    amount: '',
    unit: 'd',
    locale: language.toLowerCase().startsWith('id') ? 'id' : 'en',
    timeZone: '',
  };
}
