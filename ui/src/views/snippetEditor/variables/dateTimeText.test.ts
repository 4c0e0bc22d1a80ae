// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { cleanFormat, dateTimeVariableText, isAmountInput, shiftText, type DateTimeChoices } from './dateTimeText';

const choices = (change: Partial<DateTimeChoices> = {}): DateTimeChoices => ({
  format: 'YYYY-MM-DD',
  amount: '',
  unit: 'd',
  locale: 'en',
  timeZone: '',
  ...change,
});

describe('cleaning the format', () => {
  it.each([
    ['Do MMM', 'D MMM'],
    ['dddd, Do [of] MMMM', 'dddd, D [of] MMMM'],
    ['[Today:] dddd', '[Today:] dddd'],
    ['[Do not] Do', '[Do not] D'],
    ['[unclosed Do', '[unclosed Do'],
    ['DoDo', 'DD'],
    ['YYYY-MM-DD', 'YYYY-MM-DD'],
    ['', ''],
  ])('%j is written %j', (format, cleaned) => expect(cleanFormat(format)).toBe(cleaned));
});

describe('the shift part', () => {
  it.each([
    ['', 'd', ''],
    ['0', 'd', ''],
    ['-0', 'h', ''],
    ['000', 'w', ''],
    ['-', 'd', ''],
    ['3', 'd', '+3d'],
    ['-2', 'h', '-2h'],
    ['007', 'M', '+7M'],
    ['12345678901234567890', 's', '+12345678901234567890s'],
  ])('amount %j in %s is %j', (amount, unit, text) =>
    expect(shiftText(amount, unit as DateTimeChoices['unit'])).toBe(text),
  );

  it.each([
    ['', true],
    ['-', true],
    ['42', true],
    ['-42', true],
    ['1.5', false],
    ['1,5', false],
    ['+3', false],
    ['1e3', false],
    ['--1', false],
  ])('the amount field takes %j: %s', (typed, taken) => expect(isAmountInput(typed)).toBe(taken));
});

describe('the inserted variable', () => {
  it.each([
    [choices(), '#{datetime_adv:YYYY-MM-DD||en}'],
    [choices({ format: 'HH:mm', amount: '-2', unit: 'h', locale: 'id', timeZone: 'Asia/Jakarta' }), '#{datetime_adv:HH:mm|-2h|id|Asia/Jakarta}'],
    [choices({ format: 'Do MMM' }), '#{datetime_adv:D MMM||en}'],
    [choices({ format: '[Today:] dddd', amount: '3' }), '#{datetime_adv:[Today:] dddd|+3d|en}'],
    [choices({ locale: '' }), '#{datetime_adv:YYYY-MM-DD||}'],
    [choices({ locale: '', timeZone: 'UTC' }), '#{datetime_adv:YYYY-MM-DD|||UTC}'],
    [choices({ amount: '0', unit: 'y' }), '#{datetime_adv:YYYY-MM-DD||en}'],
  ])('%j is written %s', (chosen, text) => expect(dateTimeVariableText(chosen)).toBe(text));
});
