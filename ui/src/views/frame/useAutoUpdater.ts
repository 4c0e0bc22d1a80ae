import { useEffect, useRef } from 'react';
import { checkForUpdate, dialog, downloadAndInstallUpdate, invoke, relaunch } from '../../bridge';
import type { Language, Translator } from '../../i18n';

// The background update check of the main window: 5 s after start, then every four hours.
// Failures go to the console only; an update found is offered once per frame.

export const FIRST_CHECK_MS = 5_000;
export const CHECK_INTERVAL_MS = 14_400_000;

async function offerUpdate(t: Translator, prompted: { current: boolean }): Promise<void> {
  if (prompted.current) return;
  try {
    const update = await checkForUpdate();
    if (!update || prompted.current) return;
    prompted.current = true;
    const accepted = await dialog.confirm(t('confirmUpdateAvailable', update.version), {
      title: t('applicationUpdates'),
      kind: 'info',
    });
    if (!accepted) return;
    try {
      await invoke('prepare_update');
    } catch (error) {
      console.error('[useAutoUpdater] Failed to prepare update:', error);
    }
    await downloadAndInstallUpdate();
    await relaunch();
  } catch (error) {
    console.error('[useAutoUpdater] Update check failed:', error);
  }
}

export function useAutoUpdater(enabled: boolean, language: Language, t: Translator): void {
  const prompted = useRef(false);
  const translator = useRef(t);
  translator.current = t;

  useEffect(() => {
    if (!enabled) return;
    const check = () => void offerUpdate(translator.current, prompted);
    const first = setTimeout(check, FIRST_CHECK_MS);
    const periodic = setInterval(check, CHECK_INTERVAL_MS);
    return () => {
      clearTimeout(first);
      clearInterval(periodic);
    };
  }, [enabled, language]);
}
