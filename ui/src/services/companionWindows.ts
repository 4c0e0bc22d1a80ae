import { invoke } from '../bridge';

// The floating companion's windows. The program builds, places and shows them on the primary
// screen (the icon at the right edge, unfocused; the sidebar and the chat focused) and refuses
// while `companion_enabled` is not "true"; closing them really closes them.

export const COMPANION_WINDOW_LABELS = ['floating-icon', 'floating-sidebar', 'ai-chatbot'] as const;
export type CompanionWindowLabel = (typeof COMPANION_WINDOW_LABELS)[number];

export const OPEN_COMPANION_SETTINGS_EVENT = 'tavrelo:open-companion-settings';
export const COMPANION_ENABLED_EVENT = 'tavrelo:companion-enabled-changed';

const FAILURE_LOG: Record<CompanionWindowLabel, string> = {
  'floating-icon': 'Failed to show AI Companion:',
  'floating-sidebar': 'Failed to show floating sidebar:',
  'ai-chatbot': 'Failed to show AI Companion popup:',
};

// True once the window is on screen; false when the companion is off or the window failed.
export async function showCompanionWindow(label: CompanionWindowLabel): Promise<boolean> {
  try {
    const enabled = await invoke('get_preference', { key: 'companion_enabled' });
    if (enabled !== 'true') {
      // The program closes a window left over from before the switch went off.
      await invoke('close_companion_window', { label }).catch(() => undefined);
      console.warn(FAILURE_LOG[label], 'the AI Companion is not enabled');
      return false;
    }
    await invoke('show_companion_window', { label });
    return true;
  } catch (error) {
    console.warn(FAILURE_LOG[label], error);
    return false;
  }
}

export const showFloatingCompanion = () => showCompanionWindow('floating-icon');
export const showFloatingSidebar = () => showCompanionWindow('floating-sidebar');
export const showCompanionChat = () => showCompanionWindow('ai-chatbot');

export async function closeCompanionWindow(label: CompanionWindowLabel): Promise<boolean> {
  try {
    await invoke('close_companion_window', { label });
    return true;
  } catch (error) {
    console.warn(`Failed to close the companion window ${label}:`, error);
    return false;
  }
}

// Closes the companion's windows; true when every close succeeded.
export async function closeFloatingCompanionWindows(): Promise<boolean> {
  const outcomes = await Promise.all(COMPANION_WINDOW_LABELS.map(closeCompanionWindow));
  return outcomes.every(Boolean);
}

// Shows, un-minimises and focuses the main window, which then shows its "companion" page.
export async function openCompanionSettings(): Promise<boolean> {
  try {
    await invoke('open_companion_settings');
    return true;
  } catch (error) {
    console.warn('Failed to open the AI Companion settings:', error);
    return false;
  }
}

// The floating icon slides along the right edge; `y` in logical pixels, never above the screen.
export async function moveFloatingIcon(y: number): Promise<void> {
  try {
    await invoke('move_floating_icon', { y: Math.max(0, Math.round(y)) });
  } catch (error) {
    console.debug('Failed to move the floating icon:', error);
  }
}
