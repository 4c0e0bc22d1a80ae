// The text of an advanced date variable as the builder writes it:
// "#{datetime_adv:FORMAT|SHIFT|LOCALE}" or, with a zone, "#{datetime_adv:FORMAT|SHIFT|LOCALE|ZONE}".

export type ShiftUnit = 'd' | 'w' | 'M' | 'y' | 'h' | 'm' | 's';

export interface DateTimeChoices {
  format: string;
  // The shift amount as typed: empty, or a whole number with an optional "-".
  amount: string;
  unit: ShiftUnit;
  locale: string;
  timeZone: string;
}

// The expansion has no ordinal day, so "Do" becomes "D"; bracketed literals are copied with their
// brackets, an unclosed one to the end.
export function cleanFormat(format: string): string {
  let cleaned = '';
  let index = 0;
  while (index < format.length) {
    if (format[index] === '[') {
      const close = format.indexOf(']', index);
      const end = close < 0 ? format.length : close + 1;
      cleaned += format.slice(index, end);
      index = end;
    } else if (format.startsWith('Do', index)) {
      cleaned += 'D';
      index += 2;
    } else {
      cleaned += format[index];
      index += 1;
    }
  }
  return cleaned;
}

// A "|" or "}" would end the variable's format part early and turn the rest into other parts.
export function formatBreaksVariable(format: string): boolean {
  return /[|}]/.test(format);
}

// What the amount field takes while the user types: whole numbers only, since the expansion reads
// no fractional shift ("+1.5d" would silently shift nothing).
export function isAmountInput(text: string): boolean {
  return /^-?\d*$/.test(text);
}

const WHOLE_AMOUNT = /^(-?)0*(\d+)$/;

// The amount as a sign and its digits without leading zeros, or null for empty, "-" alone or 0.
export function readAmount(amount: string): { negative: boolean; digits: string } | null {
  const match = WHOLE_AMOUNT.exec(amount);
  if (!match || match[2] === '0') return null;
  return { negative: match[1] === '-', digits: match[2]! };
}

// '+3d', '-2h', or empty when there is no shift.
export function shiftText(amount: string, unit: ShiftUnit): string {
  const read = readAmount(amount);
  if (!read) return '';
  return `${read.negative ? '-' : '+'}${read.digits}${unit}`;
}

export function dateTimeVariableText(choices: DateTimeChoices): string {
  const parts = [cleanFormat(choices.format), shiftText(choices.amount, choices.unit), choices.locale];
  if (choices.timeZone !== '') parts.push(choices.timeZone);
  return `#{datetime_adv:${parts.join('|')}}`;
}
