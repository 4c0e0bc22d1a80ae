import { describe, expect, it } from 'vitest';
import { addressWithFreshModules } from './reload';

describe('addressWithFreshModules', () => {
  it.each([
    ['http://127.0.0.1:5000/', 'http://127.0.0.1:5000/?t=42'],
    ['http://127.0.0.1:5000/?window=magic-menu&t=1&wt=abc', 'http://127.0.0.1:5000/?window=magic-menu&t=42&wt=abc'],
    ['http://127.0.0.1:5000/index.html#x', 'http://127.0.0.1:5000/index.html?t=42#x'],
  ])('%s becomes %s', (href, expected) => {
    expect(addressWithFreshModules(href, 42)).toBe(expected);
  });
});
