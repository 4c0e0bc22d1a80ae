import { useEffect, useRef } from 'react';
import { THEME_CHANGED_EVENT, THEME_STORAGE_KEY } from '../../services/theme';
import { counterpartFor, lookUpTheme } from '../../services/pomodoro/pomodoroThemes';
import { loadPomodoroConfig } from '../../services/pomodoro/pomodoroStorage';

// When the application switches between dark and light, the pomodoro theme moves to its
// counterpart of the new darkness. The stored configuration is read, not the rendered one: a
// theme just chosen is stored before the application's darkness follows it.
export function useThemeCounterpart(choose: (themeId: string) => void): void {
  const chooseRef = useRef(choose);
  chooseRef.current = choose;
  useEffect(() => {
    const follow = (theme: unknown) => {
      if (theme !== 'dark' && theme !== 'light') return;
      const config = loadPomodoroConfig();
      const shown = lookUpTheme(config.themeId, config.customTheme);
      const next = counterpartFor(shown, theme === 'dark');
      if (next !== shown.id) chooseRef.current(next);
    };
    const onChanged = (event: Event) => follow((event as CustomEvent<unknown>).detail);
    const onStorage = (event: StorageEvent) => {
      if (event.key === THEME_STORAGE_KEY) follow(event.newValue);
    };
    window.addEventListener(THEME_CHANGED_EVENT, onChanged);
    window.addEventListener('storage', onStorage);
    return () => {
      window.removeEventListener(THEME_CHANGED_EVENT, onChanged);
      window.removeEventListener('storage', onStorage);
    };
  }, []);
}
