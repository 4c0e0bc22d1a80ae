// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { cycleSummary, dialMinutes, hoursAndMinutes } from './cycleSummary';

describe('cycle summary', () => {
  it('adds 25 / 5 / 15 over 4 rounds to 2h 10m', () => {
    expect(cycleSummary({ focus: 25, shortBreak: 5, longBreak: 15, rounds: 4 })).toEqual({
      total: '2h 10m',
      focusLine: '4 Focus (100m)',
      breakLine: '3 Short + 1 Long (30m)',
    });
  });

  it.each([
    [45, '45m'],
    [60, '1h'],
    [130, '2h 10m'],
  ])('%i minutes read %s', (minutes, text) => {
    expect(hoursAndMinutes(minutes)).toBe(text);
  });
});

describe('dial minutes', () => {
  it.each([
    ['just past the top', 0.01, -100, 1],
    ['a quarter turn', 100, 0, 30],
    ['half a turn', 0, 100, 60],
    ['three quarters', -100, 0, 90],
    ['back at the top after a full turn', -0.01, -100, 120],
  ])('%s', (_name, x, y, minutes) => {
    expect(dialMinutes(x, y)).toBe(minutes);
  });
});
