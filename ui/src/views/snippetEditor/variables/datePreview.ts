import type { DateLibrary, Dayjs } from './dateLibrary';
import { cleanFormat, readAmount, type DateTimeChoices, type ShiftUnit } from './dateTimeText';

// The builder's preview, computed the way the expansion computes the variable: the shift is a
// fixed number of seconds (a month is 30 days, a year 365), the format is read with the
// expansion's own token table, names come from the locale and numbers stay in Western digits.

const SHIFT_SECONDS: Readonly<Record<ShiftUnit, number>> = {
  y: 365 * 86_400,
  M: 30 * 86_400,
  w: 7 * 86_400,
  d: 86_400,
  h: 3_600,
  m: 60,
  s: 1,
};

type Segment =
  | { kind: 'literal'; text: string }
  | { kind: 'number' | 'name'; pattern: string }
  | { kind: 'dayOfYear'; padded: boolean };

// The expansion's tokens, longest first where they share a prefix, with what each shows.
const TOKENS: readonly [string, readonly Segment[]][] = [
  ['YYYY', [{ kind: 'number', pattern: 'YYYY' }]],
  ['YY', [{ kind: 'number', pattern: 'YY' }]],
  ['MMMM', [{ kind: 'name', pattern: 'MMMM' }]],
  ['MMM', [{ kind: 'name', pattern: 'MMM' }]],
  ['MM', [{ kind: 'number', pattern: 'MM' }]],
  ['M', [{ kind: 'number', pattern: 'M' }]],
  ['DDDD', [{ kind: 'dayOfYear', padded: true }]],
  ['DDD', [{ kind: 'dayOfYear', padded: false }]],
  ['DD', [{ kind: 'number', pattern: 'DD' }]],
  ['Do', [{ kind: 'number', pattern: 'D' }]],
  ['D', [{ kind: 'number', pattern: 'D' }]],
  ['dddd', [{ kind: 'name', pattern: 'dddd' }]],
  ['ddd', [{ kind: 'name', pattern: 'ddd' }]],
  ['dd', [{ kind: 'name', pattern: 'ddd' }]],
  ['d', [{ kind: 'number', pattern: 'd' }]],
  ['HH', [{ kind: 'number', pattern: 'HH' }]],
  ['H', [{ kind: 'number', pattern: 'H' }]],
  ['hh', [{ kind: 'number', pattern: 'hh' }]],
  ['h', [{ kind: 'number', pattern: 'h' }]],
  ['mm', [{ kind: 'number', pattern: 'mm' }]],
  ['m', [{ kind: 'number', pattern: 'm' }]],
  ['ss', [{ kind: 'number', pattern: 'ss' }]],
  ['s', [{ kind: 'number', pattern: 's' }]],
  ['A', [{ kind: 'name', pattern: 'A' }]],
  ['a', [{ kind: 'name', pattern: 'a' }]],
  [
    'LL',
    [
      { kind: 'name', pattern: 'MMMM' },
      { kind: 'literal', text: ' ' },
      { kind: 'number', pattern: 'DD' },
      { kind: 'literal', text: ', ' },
      { kind: 'number', pattern: 'YYYY' },
    ],
  ],
  ['L', [{ kind: 'number', pattern: 'MM/DD/YYYY' }]],
];

// Splits a format into tokens and literal text; "[...]" is literal without its brackets.
export function formatSegments(format: string): Segment[] {
  const segments: Segment[] = [];
  const addLiteral = (text: string) => {
    const last = segments.at(-1);
    if (last?.kind === 'literal') last.text += text;
    else segments.push({ kind: 'literal', text });
  };
  let index = 0;
  while (index < format.length) {
    const token = TOKENS.find(([text]) => format.startsWith(text, index));
    if (token) {
      for (const segment of token[1]) {
        if (segment.kind === 'literal') addLiteral(segment.text);
        else segments.push(segment);
      }
      index += token[0].length;
    } else if (format[index] === '[') {
      const close = format.indexOf(']', index + 1);
      const end = close < 0 ? format.length : close;
      addLiteral(format.slice(index + 1, end));
      index = close < 0 ? end : end + 1;
    } else {
      addLiteral(format[index]!);
      index += 1;
    }
  }
  return segments;
}

function dayOfYear(date: Dayjs): number {
  return (Date.UTC(date.year(), date.month(), date.date()) - Date.UTC(date.year(), 0, 1)) / 86_400_000 + 1;
}

function render(segment: Segment, named: Dayjs, numeric: Dayjs): string {
  switch (segment.kind) {
    case 'literal':
      return segment.text;
    case 'name':
      return named.format(segment.pattern);
    case 'number':
      return numeric.format(segment.pattern);
    case 'dayOfYear': {
      const day = String(dayOfYear(numeric));
      return segment.padded ? day.padStart(3, '0') : day;
    }
  }
}

function shiftMilliseconds(choices: DateTimeChoices): number {
  const amount = readAmount(choices.amount);
  if (!amount) return 0;
  const value = Number(`${amount.negative ? '-' : ''}${amount.digits}`);
  return value * SHIFT_SECONDS[choices.unit] * 1000;
}

// The text the variable would give at `now`; throws when the library cannot show it (the caller
// reads that as an invalid format). The locale must have been loaded.
export function previewDateTime(dayjs: DateLibrary, choices: DateTimeChoices, now: number): string {
  const shifted = dayjs(now + shiftMilliseconds(choices));
  // Like the expansion, a shift beyond the library's range leaves the current time.
  let moment = shifted.isValid() ? shifted : dayjs(now);
  if (choices.timeZone !== '') moment = moment.tz(choices.timeZone);
  const numeric = moment.locale('en');
  const named = choices.locale !== '' ? moment.locale(choices.locale) : numeric;
  return formatSegments(cleanFormat(choices.format))
    .map((segment) => render(segment, named, numeric))
    .join('');
}
