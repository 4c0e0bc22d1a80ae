// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { estimateTokens, formatBytes, truncateToTokenBudget } from './tokens';

describe('token estimate', () => {
  it.each([
    ['', 0],
    ['   ', 0],
    ['abc', 2],
    ['a'.repeat(40), 10],
    ['one two three four', 6],
  ])('estimates %j as %i', (text, tokens) => {
    expect(estimateTokens(text)).toBe(tokens);
  });

  it('truncates to the budget at the last space, and keeps text within it', () => {
    expect(truncateToTokenBudget('anything', 0)).toBe('');
    expect(truncateToTokenBudget('short', 10)).toBe('short');
    expect(truncateToTokenBudget('alpha beta gamma delta epsilon', 3)).toBe('alpha beta');
    expect(truncateToTokenBudget('x'.repeat(40), 2)).toBe('xxxxxxxx');
  });

  it('formats bytes without a unit above kilobytes', () => {
    expect(formatBytes(1048576)).toBe('1024.0 KB');
    expect(formatBytes(12)).toBe('12 B');
  });
});
