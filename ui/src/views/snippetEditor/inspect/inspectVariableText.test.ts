// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { inspectVariableText, parseInspectVariableText, readInspectOccurrence } from './inspectVariableText';

describe('inspect variable text', () => {
  it.each([
    ['https://host', 'a|b', '#{inspect:https://host|a\\|b}'],
    ['https://host/page', '#total', '#{inspect:https://host/page|#total}'],
    ['https://host', '', '#{inspect:https://host}'],
  ])('%s with %s is written %s and read back', (url, selector, text) => {
    expect(inspectVariableText(url, selector)).toBe(text);
    expect(parseInspectVariableText(text)).toEqual({ url, selector });
  });

  it.each(['#{inspect:}', 'x #{inspect:https://h|p}', '#{clipboard}', '#{inspect:https://h|a}b}'])(
    '%s is not one inspect variable',
    (text) => expect(parseInspectVariableText(text)).toBeNull(),
  );

  it.each([
    [' https://h | .price } tail', { url: 'https://h', selector: '.price' }],
    ['https://h}', { url: 'https://h', selector: '' }],
    ['https://h|a\\|b}', { url: 'https://h', selector: 'a|b' }],
  ])('reads the occurrence %s', (inner, expected) => expect(readInspectOccurrence(inner)).toEqual(expected));
});
