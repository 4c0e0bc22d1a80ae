// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { deleteGroupQuestion, holdsExecutableToken } from './questions';

describe('deleteGroupQuestion', () => {
  it.each([
    [1, '(1 snippet will be deleted)'],
    [3, '(3 snippets will be deleted)'],
    [0, '(0 snippets will be deleted)'],
  ])('names %i snippet(s) in the count', (count, expected) => {
    const question = deleteGroupQuestion('Mail', count);
    expect(question).toBe(
      `Delete group "Mail"?\n\nPress OK: Delete group and all its snippets ${expected}.\n` +
        'Press Cancel: Delete group only, keeping all snippets.',
    );
  });
});

describe('holdsExecutableToken', () => {
  it.each([
    ['{"snippet":"#{script:calc}"}', true],
    ['a,"#{inspect:https://x|#y}"', true],
    ['#{date:YYYY} and #{clipboard}', false],
    ['#{ script:calc}', false],
    ['#{Script:calc}', false],
  ])('%s → %s', (text, expected) => {
    expect(holdsExecutableToken(text)).toBe(expected);
  });
});
