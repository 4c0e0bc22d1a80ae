// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { TOOLBAR_INSERTIONS } from '../test/toolbarInsertions';
import { insertIntoPlainText } from './plainInsertion';

// The toolbar's plain buttons and the Date/Time Builder's default.
const BUTTONS = [...TOOLBAR_INSERTIONS, ['Date/Time', '#{datetime_adv:YYYY-MM-DD||en}', 0]] as const;

describe('inserting into the plain field', () => {
  it.each(BUTTONS)('%s replaces the selection and leaves the caret in place for typing', (_, text, caretBack) => {
    const { value, caret } = insertIntoPlainText('Hi NAME!', 3, 7, text, caretBack);
    expect(value).toBe(`Hi ${text}!`);
    expect(caret).toBe(3 + text.length - caretBack);
    expect(value.slice(0, caret).endsWith(caretBack ? text.slice(0, -1) : text)).toBe(true);
  });

  it.each([
    ['an empty field', '', 0, 0, 'X', 0, 'X', 1],
    ['a caret at the end', 'ab', 2, 2, 'X', 0, 'abX', 3],
    ['a selection past the end', 'ab', 5, 9, 'X', 0, 'abX', 3],
    ['a caret-back longer than the text', 'ab', 1, 1, 'X', 4, 'aXb', 1],
  ])('handles %s', (_, value, start, end, text, caretBack, expectedValue, expectedCaret) => {
    expect(insertIntoPlainText(value, start, end, text, caretBack)).toEqual({ value: expectedValue, caret: expectedCaret });
  });
});
