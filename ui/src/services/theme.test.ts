import { afterEach, describe, expect, it, vi } from 'vitest';
import { applyTheme, getStoredTheme, initTheme, resolveTheme, THEME_CHANGED_EVENT, toggleTheme } from './theme';

function systemPrefersLight(light: boolean | 'unsupported') {
  if (light === 'unsupported') {
    vi.stubGlobal('matchMedia', undefined);
    return;
  }
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: light && query === '(prefers-color-scheme: light)' }));
}

const attribute = () => document.documentElement.getAttribute('data-theme');

describe('theme', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    document.documentElement.removeAttribute('data-theme');
  });

  it.each([
    [null, true, 'light'],
    [null, false, 'dark'],
    [null, 'unsupported', 'dark'],
    ['light', false, 'light'],
    ['dark', true, 'dark'],
    ['blue', true, 'light'],
  ] as const)('resolves stored %j with a light system %j to %s', (stored, light, theme) => {
    if (stored) window.localStorage.setItem('tavrelo-theme', stored);
    systemPrefersLight(light);
    expect(resolveTheme()).toBe(theme);
  });

  it('treats an unknown stored value as none', () => {
    window.localStorage.setItem('tavrelo-theme', 'blue');
    expect(getStoredTheme()).toBeNull();
  });

  it('applies a theme: attribute, storage and the in-window event', () => {
    const seen: unknown[] = [];
    const listener = (event: Event) => seen.push((event as CustomEvent).detail);
    window.addEventListener(THEME_CHANGED_EVENT, listener);
    applyTheme('light');
    window.removeEventListener(THEME_CHANGED_EVENT, listener);
    expect([attribute(), window.localStorage.getItem('tavrelo-theme'), seen]).toEqual(['light', 'light', ['light']]);
  });

  it('toggles to the opposite of the resolved theme', () => {
    systemPrefersLight(false);
    expect(toggleTheme()).toBe('light');
    expect(toggleTheme()).toBe('dark');
  });

  it('stores the system choice at first start and follows other windows without storing', () => {
    systemPrefersLight(true);
    initTheme();
    expect([attribute(), window.localStorage.getItem('tavrelo-theme')]).toEqual(['light', 'light']);
    const seen = vi.fn();
    window.addEventListener(THEME_CHANGED_EVENT, seen);
    window.dispatchEvent(new StorageEvent('storage', { key: 'tavrelo-theme', newValue: 'dark' }));
    window.dispatchEvent(new StorageEvent('storage', { key: 'tavrelo-theme', newValue: 'blue' }));
    window.removeEventListener(THEME_CHANGED_EVENT, seen);
    expect(attribute()).toBe('dark');
    expect(window.localStorage.getItem('tavrelo-theme')).toBe('light');
    expect(seen).not.toHaveBeenCalled();
  });
});
