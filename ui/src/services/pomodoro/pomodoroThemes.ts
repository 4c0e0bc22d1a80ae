import type { PomodoroTheme, PomodoroThemeColors } from './pomodoroStorage';

// The pomodoro views' colour themes: the catalogue, each theme's counterpart of the other
// darkness, the style variables a theme sets, and reading an imported theme file.

type Base = [bgPrimary: string, bgSecondary: string, bgSurface: string, textPrimary: string, textSecondary: string];
type Accents = [work: string, shortBreak: string, longBreak: string];

interface CatalogueEntry extends PomodoroTheme {
  counterpart: string;
}

// "#rrggbb" with `alpha` as rgba(); other colours are returned as they are.
function withAlpha(hex: string, alpha: number): string {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex);
  if (!match) return hex;
  const [r, g, b] = match.slice(1).map((part) => parseInt(part, 16));
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

function theme(
  id: string,
  name: string,
  description: string,
  isDark: boolean,
  [bgPrimary, bgSecondary, bgSurface, textPrimary, textSecondary]: Base,
  [accentWork, accentShortBreak, accentLongBreak]: Accents,
  counterpart: string,
): CatalogueEntry {
  return {
    id,
    name,
    description,
    isDark,
    counterpart,
    colors: {
      bgPrimary,
      bgSecondary,
      bgSurface,
      textPrimary,
      textSecondary,
      accentWork,
      accentShortBreak,
      accentLongBreak,
      border: withAlpha(accentWork, 0.25),
      glowWork: withAlpha(accentWork, 0.35),
      glowBreak: withAlpha(accentShortBreak, 0.35),
    },
  };
}

const CATALOGUE: CatalogueEntry[] = [
  theme('pomotroid', 'Pomotroid Classic', 'Original retro cherry & mint palette', true,
    ['#1b1924', '#262335', '#312d45', '#f5f3f9', '#9e96b3'], ['#ff5252', '#51cf66', '#339af0'], 'pure-white'),
  theme('dracula', 'Dracula', 'Famous gothic dark theme for coders', true,
    ['#282a36', '#21222c', '#44475a', '#f8f8f2', '#6272a4'], ['#ff5555', '#50fa7b', '#bd93f9'], 'catppuccin-latte'),
  theme('nord', 'Nord', 'Arctic, north-bluish clean palette', true,
    ['#2e3440', '#3b4252', '#434c5e', '#eceff4', '#a0a8b7'], ['#bf616a', '#a3be8c', '#88c0d0'], 'nord-light'),
  theme('gruvbox-dark', 'Gruvbox Dark', 'Retro groove warm dark palette', true,
    ['#282828', '#32302f', '#3c3836', '#ebdbb2', '#a89984'], ['#fb4934', '#b8bb26', '#fabd2f'], 'gruvbox-light'),
  theme('gruvbox-light', 'Gruvbox Light', 'Warm parchment cream retro palette', false,
    ['#fbf1c7', '#f2e5bc', '#ebdbb2', '#3c3836', '#7c6f64'], ['#cc241d', '#98971a', '#d79921'], 'gruvbox-dark'),
  theme('tokyo-night', 'Tokyo Night', 'Vibrant neon lights of downtown Tokyo', true,
    ['#1a1b26', '#16161e', '#24283b', '#c0caf5', '#7982a9'], ['#f7768e', '#9ece6a', '#7aa2f7'], 'nord-light'),
  theme('monokai-pro', 'Monokai Pro', 'High-contrast energetic syntax theme', true,
    ['#2d2a2e', '#221f22', '#403e41', '#fcfcfa', '#939293'], ['#ff6188', '#a9dc76', '#78dce8'], 'solarized-light'),
  theme('catppuccin-mocha', 'Catppuccin Mocha', 'Soothing pastel dark aesthetic', true,
    ['#1e1e2e', '#181825', '#313244', '#cdd6f4', '#a6adc8'], ['#f38ba8', '#a6e3a1', '#cba6f7'], 'catppuccin-latte'),
  theme('catppuccin-latte', 'Catppuccin Latte', 'Warm pastel light aesthetic', false,
    ['#eff1f5', '#e6e9ef', '#ccd0da', '#4c4f69', '#6c6f85'], ['#d20f39', '#40a02b', '#8839ef'], 'catppuccin-mocha'),
  theme('synthwave-84', "Synthwave '84", 'Retro synthwave neon glow', true,
    ['#262335', '#241b2f', '#34294f', '#ffffff', '#b6b1d9'], ['#ff7edb', '#36f9f6', '#fe4450'], 'rose-pine-dawn'),
  theme('cyberpunk', 'Cyberpunk Neon', 'High-voltage neon yellow & cyan', true,
    ['#0d0d14', '#14141f', '#1f1f2e', '#f2f2f2', '#8a8aa3'], ['#ff003c', '#00f0ff', '#fcee0a'], 'github-light'),
  theme('solarized-dark', 'Solarized Dark', 'Precision-engineered solarized tones', true,
    ['#002b36', '#073642', '#0a4553', '#eee8d5', '#93a1a1'], ['#dc322f', '#859900', '#268bd2'], 'solarized-light'),
  theme('rose-pine', 'Rosé Pine', 'Elegantly muted floral aesthetic', true,
    ['#191724', '#1f1d2e', '#26233a', '#e0def4', '#908caa'], ['#eb6f92', '#9ccfd8', '#c4a7e7'], 'rose-pine-dawn'),
  theme('forest-deep', 'Forest Deep', 'Tranquil emerald and pine nature theme', true,
    ['#1a2421', '#1f2d28', '#2a3b34', '#e8efe9', '#9bb0a4'], ['#e07a5f', '#81b29a', '#f2cc8f'], 'cappuccino-latte'),
  theme('minimal-mono', 'Minimal Monochrome', 'Distraction-free high-contrast black & white', true,
    ['#000000', '#0f0f0f', '#1c1c1c', '#ffffff', '#8c8c8c'], ['#ffffff', '#aaaaaa', '#cccccc'], 'pure-white'),
  theme('cappuccino-latte', 'Cappuccino Latte', 'Creamy warm coffee & caramel pastel aesthetic', false,
    ['#f5ede3', '#ede1d1', '#e3d3bf', '#3e2c23', '#7a6353'], ['#b85d19', '#588157', '#9c6644'], 'forest-deep'),
  theme('pure-white', 'Pure White', 'Ultra-clean minimalist snow white palette', false,
    ['#ffffff', '#f8fafc', '#f1f5f9', '#0f172a', '#64748b'], ['#ef4444', '#10b981', '#3b82f6'], 'pomotroid'),
  theme('solarized-light', 'Solarized Light', 'Precision engineered warm ivory theme', false,
    ['#fdf6e3', '#eee8d5', '#e4ddc8', '#073642', '#657b83'], ['#cb4b16', '#859900', '#268bd2'], 'solarized-dark'),
  theme('nord-light', 'Nord Snow Storm', 'Crisp Arctic daylight & clean pastel palette', false,
    ['#eceff4', '#e5e9f0', '#d8dee9', '#2e3440', '#4c566a'], ['#bf616a', '#a3be8c', '#5e81ac'], 'nord'),
  theme('rose-pine-dawn', 'Rosé Pine Dawn', 'Soft morning floral light aesthetic', false,
    ['#faf4ed', '#fffaf3', '#f2e9e1', '#575279', '#797593'], ['#b4637a', '#56949f', '#907aa9'], 'rose-pine'),
  theme('github-light', 'GitHub Light', 'Standard GitHub crisp developer light palette', false,
    ['#ffffff', '#f6f8fa', '#eaeef2', '#1f2328', '#656d76'], ['#cf222e', '#1a7f37', '#0969da'], 'github-dark'),
  theme('one-dark', 'One Dark Pro', 'Iconic Atom/VSCode deep dark syntax theme', true,
    ['#282c34', '#21252b', '#2c313c', '#dcdfe4', '#9da5b4'], ['#e06c75', '#98c379', '#61afef'], 'github-light'),
  theme('github-dark', 'GitHub Dark Dimmed', 'Refined dark charcoal developer palette', true,
    ['#22272e', '#2d333b', '#373e47', '#adbac7', '#768390'], ['#f47067', '#57ab5a', '#539bf5'], 'github-light'),
  // The application's own colours, with their usual values where a variable is missing.
  {
    ...theme('tavrelo-default', 'Tavrelo Modern', 'Tavrelo default teal & indigo theme', true,
      ['var(--bg-primary, #1e202e)', 'var(--bg-secondary, #252837)', 'var(--bg-tertiary, #2d3142)',
        'var(--text-primary, #ffffff)', 'var(--text-secondary, #9ca3af)'],
      ['#10b981', '#f59e0b', '#8b5cf6'], 'pure-white'),
  },
];
const DEFAULT_ENTRY = CATALOGUE.find((entry) => entry.id === 'tavrelo-default')!;
DEFAULT_ENTRY.colors.border = 'var(--border-color, rgba(255, 255, 255, 0.1))';

const strip = ({ counterpart: _counterpart, ...entry }: CatalogueEntry): PomodoroTheme => entry;

export const POMODORO_THEMES: readonly PomodoroTheme[] = CATALOGUE.map(strip);
export const CUSTOM_THEME_ID = 'custom';

export function lookUpTheme(id: string, custom?: PomodoroTheme | null): PomodoroTheme {
  if (id === CUSTOM_THEME_ID && custom) return custom;
  return POMODORO_THEMES.find((entry) => entry.id === id) ?? POMODORO_THEMES[0]!;
}

// The theme to show once the application's darkness is `dark`.
export function counterpartFor(current: PomodoroTheme, dark: boolean): string {
  if (current.isDark === dark) return current.id;
  const entry = CATALOGUE.find((candidate) => candidate.id === current.id);
  if (entry) return entry.counterpart;
  return dark ? 'pomotroid' : 'pure-white';
}

const isShortOrLongHex = (colour: string) => /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.test(colour);
const glowFrom = (accent: string) => (isShortOrLongHex(accent) ? `${accent}59` : accent);

export function themeStyleVariables(current: PomodoroTheme): Record<string, string> {
  const { colors } = current;
  return {
    '--pomo-bg': colors.bgPrimary,
    '--pomo-secondary': colors.bgSecondary,
    '--pomo-surface': colors.bgSurface,
    '--pomo-text': colors.textPrimary,
    '--pomo-subtext': colors.textSecondary,
    '--pomo-work': colors.accentWork,
    '--pomo-short-break': colors.accentShortBreak,
    '--pomo-long-break': colors.accentLongBreak,
    '--pomo-border': colors.border,
    '--pomo-glow-work': colors.glowWork || glowFrom(colors.accentWork),
    '--pomo-glow-break': colors.glowBreak || glowFrom(colors.accentShortBreak),
  };
}

export const CUSTOM_THEME_DEFAULT_COLORS: PomodoroThemeColors = {
  bgPrimary: '#181926',
  bgSecondary: '#24273a',
  bgSurface: '#363a4f',
  textPrimary: '#cad3f5',
  textSecondary: '#8087a2',
  accentWork: '#ed8796',
  accentShortBreak: '#a6da95',
  accentLongBreak: '#c6a0f6',
  border: 'rgba(198, 160, 246, 0.25)',
  glowWork: 'rgba(237, 135, 150, 0.35)',
  glowBreak: 'rgba(166, 218, 149, 0.35)',
};

export const CUSTOM_THEME_NAME = 'Custom Palette';
export const CUSTOM_THEME_DESCRIPTION = 'Design your own custom color scheme';
export const INVALID_THEME_FILE = 'Invalid theme JSON file.';

const COLOR_KEYS = Object.keys(CUSTOM_THEME_DEFAULT_COLORS) as (keyof PomodoroThemeColors)[];
const BYTE = '(25[0-5]|2[0-4]\\d|1\\d\\d|\\d?\\d)';
const ALPHA = '(0|1|0?\\.\\d+|1\\.0+)';
const RGB = new RegExp(`^rgb\\(\\s*${BYTE}\\s*,\\s*${BYTE}\\s*,\\s*${BYTE}\\s*\\)$`);
const RGBA = new RegExp(`^rgba\\(\\s*${BYTE}\\s*,\\s*${BYTE}\\s*,\\s*${BYTE}\\s*,\\s*${ALPHA}\\s*\\)$`);

// Only colours that cannot carry anything else into a style: hex and rgb()/rgba().
export function isSafeColour(value: unknown): value is string {
  if (typeof value !== 'string') return false;
  return /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i.test(value) || RGB.test(value) || RGBA.test(value);
}

export type ThemeImport = { kind: 'theme'; theme: PomodoroTheme } | { kind: 'ignored' } | { kind: 'invalid' };

// An imported file: a theme with colours.accentWork becomes the custom theme; a readable file
// without it changes nothing; unreadable JSON, or any colour that is not hex or rgb()/rgba(), is
// refused. Missing colours come from the custom palette's starting colours.
export function readImportedTheme(text: string): ThemeImport {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { kind: 'invalid' };
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return { kind: 'ignored' };
  const record = parsed as Record<string, unknown>;
  const colours = record.colors;
  if (colours === null || typeof colours !== 'object' || Array.isArray(colours)) return { kind: 'ignored' };
  const given = colours as Record<string, unknown>;
  if (given.accentWork === undefined) return { kind: 'ignored' };
  const merged = { ...CUSTOM_THEME_DEFAULT_COLORS };
  for (const key of COLOR_KEYS) {
    if (given[key] === undefined) continue;
    if (!isSafeColour(given[key])) return { kind: 'invalid' };
    merged[key] = given[key] as string;
  }
  const text_ = (value: unknown, fallback: string) => (typeof value === 'string' ? value.slice(0, 80) : fallback);
  return {
    kind: 'theme',
    theme: {
      id: CUSTOM_THEME_ID,
      name: text_(record.name, CUSTOM_THEME_NAME),
      description: text_(record.description, CUSTOM_THEME_DESCRIPTION),
      isDark: typeof record.isDark === 'boolean' ? record.isDark : true,
      colors: merged,
    },
  };
}

// The file "Export Active Theme" downloads.
export function themeExport(current: PomodoroTheme): { fileName: string; text: string } {
  return { fileName: `pomodoro-theme-${current.id}.json`, text: JSON.stringify(current, null, 2) };
}
