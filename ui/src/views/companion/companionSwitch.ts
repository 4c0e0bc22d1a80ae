import { emit, invoke } from '../../bridge';
import {
  closeFloatingCompanionWindows,
  COMPANION_ENABLED_EVENT,
  showFloatingCompanion,
} from '../../services/companionWindows';

// The companion's switch on the AI Companion page: the preference, the floating icon, and the
// event the other windows follow. Each outcome is one notice and whether it is good news.

export interface SwitchOutcome {
  enabled: boolean;
  message: string;
  ok: boolean;
}

export const ENABLED_TEXT =
  'AI Companion activated! Floating icon is now visible on the right edge of your screen.';

export async function enableCompanion(): Promise<SwitchOutcome> {
  try {
    await invoke('set_preference', { key: 'companion_enabled', value: 'true' });
  } catch {
    return { enabled: false, message: 'Failed to enable AI Companion.', ok: false };
  }
  const shown = await showFloatingCompanion();
  await emit(COMPANION_ENABLED_EVENT, true).catch(() => undefined);
  return shown
    ? { enabled: true, message: ENABLED_TEXT, ok: true }
    : { enabled: true, message: 'AI Companion was enabled, but the floating icon failed to open.', ok: false };
}

export async function disableCompanion(): Promise<SwitchOutcome> {
  try {
    await invoke('set_preference', { key: 'companion_enabled', value: 'false' });
  } catch {
    return { enabled: true, message: 'Failed to disable AI Companion.', ok: false };
  }
  await emit(COMPANION_ENABLED_EVENT, false).catch(() => undefined);
  const closed = await closeFloatingCompanionWindows();
  return closed
    ? { enabled: false, message: 'AI Companion deactivated.', ok: true }
    : {
        enabled: false,
        message: 'AI Companion was deactivated, but one or more floating windows failed to close.',
        ok: false,
      };
}

// On opening the page: the switch as stored, and the icon again when it is on.
export async function restoreCompanionSwitch(): Promise<SwitchOutcome | null> {
  const enabled = (await invoke('get_preference', { key: 'companion_enabled' }).catch(() => null)) === 'true';
  if (!enabled) return { enabled: false, message: '', ok: true };
  if (await showFloatingCompanion()) return { enabled: true, message: '', ok: true };
  return { enabled: true, message: 'AI Companion is enabled, but the floating icon failed to open.', ok: false };
}
