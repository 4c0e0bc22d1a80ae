// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { loadDateLocale } from './dateLibrary';
import { previewDateTime } from './datePreview';
import type { DateTimeChoices } from './dateTimeText';

// Thursday 5 March 2026, 09:07:03 UTC.
const NOW = Date.UTC(2026, 2, 5, 9, 7, 3);

const choices = (change: Partial<DateTimeChoices>): DateTimeChoices => ({
  format: 'YYYY-MM-DD HH:mm',
  amount: '',
  unit: 'd',
  locale: 'en',
  timeZone: 'UTC',
  ...change,
});

async function preview(change: Partial<DateTimeChoices>): Promise<string> {
  const chosen = choices(change);
  return previewDateTime(await loadDateLocale(chosen.locale), chosen, NOW);
}

describe('the builder preview', () => {
  it.each<[Partial<DateTimeChoices>, string]>([
    [{}, '2026-03-05 09:07'],
    [{ timeZone: 'Asia/Jakarta' }, '2026-03-05 16:07'],
    [{ amount: '-2', unit: 'h', timeZone: 'Asia/Jakarta' }, '2026-03-05 14:07'],
    // The expansion counts a month as 30 days and a year as 365, not calendar steps.
    [{ amount: '1', unit: 'M' }, '2026-04-04 09:07'],
    [{ amount: '1', unit: 'y', format: 'YYYY-MM-DD' }, '2027-03-05'],
    [{ amount: '-1', unit: 'y', format: 'YYYY-MM-DD' }, '2025-03-05'],
    [{ amount: '2', unit: 'w', format: 'YYYY-MM-DD' }, '2026-03-19'],
    [{ amount: '90', unit: 'm', format: 'HH:mm:ss' }, '10:37:03'],
    [{ amount: '-3', unit: 's', format: 'HH:mm:ss' }, '09:07:00'],
    // Beyond the date range the expansion keeps the current time.
    [{ amount: '300000000', unit: 'y', format: 'YYYY' }, '2026'],
  ])('%j shows %j', async (change, expected) => expect(await preview(change)).toBe(expected));

  it.each<[Partial<DateTimeChoices>, string]>([
    [{ format: 'Do MMM' }, '5 Mar'],
    [{ format: 'dddd, MMMM D YYYY' }, 'Thursday, March 5 2026'],
    [{ format: 'dd ddd d' }, 'Thu Thu 4'],
    [{ format: 'h:mm A a' }, '9:07 AM am'],
    [{ format: '[Today:] dddd' }, 'Today: Thursday'],
    [{ format: '[unclosed' }, 'unclosed'],
    [{ format: 'DDDD DDD' }, '064 64'],
    [{ format: 'L' }, '03/05/2026'],
    [{ format: 'LL' }, 'March 05, 2026'],
    // Letters that are no token of the expansion stay as they are.
    [{ format: 'ss.SSS Z' }, '03.SSS Z'],
    [{ format: 'dddd, D MMMM YYYY', locale: 'id' }, 'Kamis, 5 Maret 2026'],
    [{ format: 'dddd', locale: 'de' }, 'Donnerstag'],
    [{ format: 'D MMMM', locale: 'ar' }, '5 مارس'],
    [{ format: 'dddd', locale: '' }, 'Thursday'],
  ])('format %j shows %j', async (change, expected) => expect(await preview(change)).toBe(expected));

});
