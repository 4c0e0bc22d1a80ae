// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  counterpartFor,
  CUSTOM_THEME_DEFAULT_COLORS,
  lookUpTheme,
  POMODORO_THEMES,
  readImportedTheme,
  themeExport,
  themeStyleVariables,
} from './pomodoroThemes';
import type { PomodoroTheme } from './pomodoroStorage';

const custom = (colors: Partial<PomodoroTheme['colors']> = {}, isDark = true): PomodoroTheme => ({
  id: 'custom',
  name: 'Mine',
  description: 'mine',
  isDark,
  colors: { ...CUSTOM_THEME_DEFAULT_COLORS, ...colors },
});

describe('theme catalogue', () => {
  it('holds 24 themes, the first the default, each counterpart of the other darkness', () => {
    expect(POMODORO_THEMES).toHaveLength(24);
    expect(lookUpTheme('no-such-theme').id).toBe('pomotroid');
    for (const theme of POMODORO_THEMES) {
      const other = lookUpTheme(counterpartFor(theme, !theme.isDark));
      expect(other.isDark, `${theme.id} -> ${other.id}`).toBe(!theme.isDark);
    }
  });

  it('keeps the first theme\'s colours', () => {
    expect(lookUpTheme('pomotroid').colors).toEqual({
      bgPrimary: '#1b1924',
      bgSecondary: '#262335',
      bgSurface: '#312d45',
      textPrimary: '#f5f3f9',
      textSecondary: '#9e96b3',
      accentWork: '#ff5252',
      accentShortBreak: '#51cf66',
      accentLongBreak: '#339af0',
      border: 'rgba(255, 82, 82, 0.25)',
      glowWork: 'rgba(255, 82, 82, 0.35)',
      glowBreak: 'rgba(81, 207, 102, 0.35)',
    });
  });

  it.each([
    ['dracula', false, 'catppuccin-latte'],
    ['dracula', true, 'dracula'],
    ['pure-white', true, 'pomotroid'],
    ['minimal-mono', false, 'pure-white'],
    ['gruvbox-light', true, 'gruvbox-dark'],
  ])('%s for a dark=%s application is %s', (id, dark, expected) => {
    expect(counterpartFor(lookUpTheme(id), dark)).toBe(expected);
  });

  it('moves a custom theme to the fixed fall-backs', () => {
    expect(counterpartFor(custom(), false)).toBe('pure-white');
    expect(counterpartFor(custom({}, false), true)).toBe('pomotroid');
    expect(lookUpTheme('custom', custom()).name).toBe('Mine');
    expect(lookUpTheme('custom', null).id).toBe('pomotroid');
  });

  it('derives missing glows from the accents only when they are hex', () => {
    const variables = themeStyleVariables(custom({ glowWork: '', glowBreak: '', accentWork: '#abc', accentShortBreak: 'rgb(1, 2, 3)' }));
    expect(variables['--pomo-glow-work']).toBe('#abc59');
    expect(variables['--pomo-glow-break']).toBe('rgb(1, 2, 3)');
    expect(variables['--pomo-work']).toBe('#abc');
  });

  it('exports the active theme indented by two spaces', () => {
    const file = themeExport(lookUpTheme('nord'));
    expect(file.fileName).toBe('pomodoro-theme-nord.json');
    expect(file.text).toBe(JSON.stringify(lookUpTheme('nord'), null, 2));
    expect(readImportedTheme(file.text)).toMatchObject({ kind: 'theme', theme: { id: 'custom', name: 'Nord' } });
  });
});

describe('theme import', () => {
  const file = (colors: Record<string, unknown>, extra: Record<string, unknown> = {}) =>
    JSON.stringify({ id: 'shared', name: 'Shared', isDark: false, ...extra, colors });

  it.each([
    ['#fff', true],
    ['#A1b2C3', true],
    ['#11223344', true],
    ['rgb(1, 2, 3)', true],
    ['rgba(255,255,255,0.5)', true],
    ['rgba(0, 0, 0, 1)', true],
    ['red', false],
    ['#12345', false],
    ['rgb(256, 0, 0)', false],
    ['rgba(1, 2, 3, 1.5)', false],
    ['url(https://example.com/x.png)', false],
    ['#fff; background-image: url(x)', false],
    ['var(--bg-primary)', false],
    ['expression(alert(1))', false],
    [12, false],
  ])('accepts %s as a colour: %s', (colour, accepted) => {
    const outcome = readImportedTheme(file({ accentWork: '#ff0000', bgPrimary: colour }));
    expect(outcome.kind).toBe(accepted ? 'theme' : 'invalid');
  });

  it('takes a theme with accentWork as the custom one, filling missing colours', () => {
    const outcome = readImportedTheme(file({ accentWork: '#ff0000', textPrimary: 'rgb(9, 9, 9)' }));
    expect(outcome).toEqual({
      kind: 'theme',
      theme: {
        id: 'custom',
        name: 'Shared',
        description: 'Design your own custom color scheme',
        isDark: false,
        colors: { ...CUSTOM_THEME_DEFAULT_COLORS, accentWork: '#ff0000', textPrimary: 'rgb(9, 9, 9)' },
      },
    });
  });

  it.each([
    ['unreadable JSON', '{"colors": ', 'invalid'],
    ['no accentWork', file({ bgPrimary: '#000' }), 'ignored'],
    ['colours not an object', JSON.stringify({ colors: ['#fff'] }), 'ignored'],
    ['an array', '[]', 'ignored'],
    ['a bad accentWork', file({ accentWork: 'javascript:alert(1)' }), 'invalid'],
  ])('%s: %s', (_name, text, kind) => {
    expect(readImportedTheme(text).kind).toBe(kind);
  });
});
