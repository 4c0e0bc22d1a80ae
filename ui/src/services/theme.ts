// The colour theme, shared by every window through local storage and shown by the root
// element's "data-theme" attribute.

export type Theme = 'dark' | 'light';

export const THEME_STORAGE_KEY = 'tavrelo-theme';
export const THEME_CHANGED_EVENT = 'tavrelo:theme-changed';

const isTheme = (value: unknown): value is Theme => value === 'dark' || value === 'light';

export function getStoredTheme(): Theme | null {
  try {
    const stored = window.localStorage.getItem(THEME_STORAGE_KEY);
    return isTheme(stored) ? stored : null;
  } catch {
    return null;
  }
}

function systemPrefersLight(): boolean {
  try {
    return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-color-scheme: light)').matches;
  } catch {
    return false;
  }
}

export function resolveTheme(): Theme {
  return getStoredTheme() ?? (systemPrefersLight() ? 'light' : 'dark');
}

function setThemeAttribute(theme: Theme): void {
  document.documentElement.setAttribute('data-theme', theme);
}

export function applyTheme(theme: Theme): void {
  setThemeAttribute(theme);
  try {
    window.localStorage.setItem(THEME_STORAGE_KEY, theme);
  } catch {
    // Storage refused: the theme still applies to this page.
  }
  window.dispatchEvent(new CustomEvent<Theme>(THEME_CHANGED_EVENT, { detail: theme }));
}

export function toggleTheme(): Theme {
  const next: Theme = resolveTheme() === 'dark' ? 'light' : 'dark';
  applyTheme(next);
  return next;
}

let followingOtherWindows = false;

// Applies the resolved theme, then follows changes made in other windows (the storage event
// fires only in the windows that did not write the value).
export function initTheme(): void {
  applyTheme(resolveTheme());
  if (followingOtherWindows) return;
  followingOtherWindows = true;
  window.addEventListener('storage', (event) => {
    if (event.key === THEME_STORAGE_KEY && isTheme(event.newValue)) setThemeAttribute(event.newValue);
  });
}
