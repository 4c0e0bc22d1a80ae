import { useEffect, useState } from 'react';
import { getVersion, invoke } from '../../bridge';
import { readLanguagePreference, type Language } from '../../i18n';

// The frame's start: the preferences it follows, the version it shows, and the companion's
// history clean-up and warm-up. Each step's failure stays its own.

export const DEFAULT_RETENTION_DAYS = 30;
export const UNKNOWN_VERSION = '...';

async function readPreference(key: string): Promise<string | null> {
  const value = await invoke<unknown>('get_preference', { key });
  return typeof value === 'string' ? value : null;
}

// A missing, empty, unreadable or zero number of days keeps the last 30 days.
export function retentionDays(value: string | null): number {
  const days = value !== null && /^\s*[+-]?\d+\s*$/.test(value) ? Number.parseInt(value, 10) : 0;
  return days === 0 ? DEFAULT_RETENTION_DAYS : days;
}

async function cleanCompanionHistory(): Promise<void> {
  let days: number;
  try {
    days = retentionDays(await readPreference('companion_retention_days'));
  } catch {
    return;
  }
  try {
    await invoke('clean_old_companion_history_cmd', { days });
  } catch (error) {
    console.warn('Failed to clean old companion history:', error);
  }
}

// The companion's modules, sounds and data, fetched while the web view is idle.
export async function warmUpCompanion(): Promise<void> {
  const { smartWarmupCompanion } = await import('../../services/companionPreload');
  smartWarmupCompanion();
}

async function warmUpCompanionIfEnabled(): Promise<void> {
  try {
    if ((await readPreference('companion_enabled')) !== 'true') return;
  } catch {
    return;
  }
  await warmUpCompanion();
}

export interface FrameStartup {
  language: Language;
  setLanguage: (language: Language) => void;
  autoUpdateEnabled: boolean;
  appVersion: string;
}

export function useFrameStartup(): FrameStartup {
  const [language, setLanguage] = useState<Language>('en');
  const [autoUpdateEnabled, setAutoUpdateEnabled] = useState(true);
  const [appVersion, setAppVersion] = useState(UNKNOWN_VERSION);

  useEffect(() => {
    let live = true;
    void readLanguagePreference().then((stored) => live && setLanguage(stored));
    readPreference('auto_update_enabled').then(
      (value) => live && setAutoUpdateEnabled(value !== 'false'),
      () => undefined,
    );
    getVersion().then(
      (version) => live && setAppVersion(`v${version}`),
      (error: unknown) => console.warn('Failed to read the application version:', error),
    );
    void cleanCompanionHistory();
    warmUpCompanionIfEnabled().catch((error: unknown) => console.warn('Companion warm-up failed:', error));
    return () => {
      live = false;
    };
  }, []);

  return { language, setLanguage, autoUpdateEnabled, appVersion };
}
