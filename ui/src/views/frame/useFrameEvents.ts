import { useEffect, useRef } from 'react';
import { getCurrentWindow, invoke, listen, type UnlistenFn } from '../../bridge';
import { closeFloatingCompanionWindows, showFloatingCompanion } from '../../services/companionWindows';
import { OPEN_POMODORO_EVENT_NAME, POMODORO_CHANNEL_NAME } from '../../services/pomodoro/pomodoroSyncNames';
import { THEME_CHANGED_EVENT, type Theme } from '../../services/theme';
import { warmUpCompanion } from './useFrameStartup';

// What other windows, the program and this window's DOM ask of the main frame.

export const SUGGESTION_EVENT = 'tavrelo:create-snippet-from-suggestion';
export const FILE_OPEN_EVENT = 'file-open-request';
export const OPEN_COMPANION_SETTINGS_EVENT = 'tavrelo:open-companion-settings';
export const OPEN_POMODORO_EVENT = OPEN_POMODORO_EVENT_NAME;
export const PERMISSION_WARMUP_EVENT = 'magic-menu-permission-warmup-started';
export const COMPANION_ENABLED_EVENT = 'tavrelo:companion-enabled-changed';
export const POMODORO_CHANNEL = POMODORO_CHANNEL_NAME;
export const OPEN_TASKS_EVENT = 'tasks:open-main';
export const OPEN_TASK_DETAIL_EVENT = 'tasks:open-detail';

export interface FrameEventHandlers {
  onThemeChanged: (theme: Theme) => void;
  onOpenCompanionSettings: () => void;
  onOpenPomodoro: () => void;
  onOpenTasks: (detailId: string | null) => void;
  onSuggestion: (text: string) => void;
  onFilesOpened: (paths: unknown) => void;
  onPermissionWarmup: () => void;
}

const isTheme = (value: unknown): value is Theme => value === 'dark' || value === 'light';

async function followCompanionSwitch(enabled: unknown): Promise<void> {
  if (enabled === false) await closeFloatingCompanionWindows();
  else if (enabled === true) await warmUpCompanion();
}

// The companion floats over other applications only while the main window is not in front.
async function followFocus(focused: boolean): Promise<void> {
  if (focused) {
    await closeFloatingCompanionWindows();
    return;
  }
  let enabled: unknown = null;
  try {
    enabled = await invoke('get_preference', { key: 'companion_enabled' });
  } catch {
    return;
  }
  if (enabled === 'true') await showFloatingCompanion();
}

export function useFrameEvents(handlers: FrameEventHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    const on = () => latest.current;
    const subscriptions: Promise<UnlistenFn>[] = [
      listen(OPEN_COMPANION_SETTINGS_EVENT, () => on().onOpenCompanionSettings()),
      listen(OPEN_POMODORO_EVENT, () => on().onOpenPomodoro()),
      listen(OPEN_TASKS_EVENT, () => on().onOpenTasks(null)),
      listen(OPEN_TASK_DETAIL_EVENT, ({ payload }) => {
        if (typeof payload === 'string') on().onOpenTasks(payload);
      }),
      listen<{ text?: unknown }>(SUGGESTION_EVENT, ({ payload }) => {
        if (typeof payload?.text === 'string') on().onSuggestion(payload.text);
      }),
      listen(FILE_OPEN_EVENT, ({ payload }) => on().onFilesOpened(payload)),
      listen(PERMISSION_WARMUP_EVENT, () => on().onPermissionWarmup()),
      listen(COMPANION_ENABLED_EVENT, ({ payload }) =>
        followCompanionSwitch(payload).catch((error: unknown) => console.warn('Companion switch failed:', error)),
      ),
      getCurrentWindow().onFocusChanged((focused) => void followFocus(focused)),
    ];

    const onThemeChanged = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      if (isTheme(detail)) on().onThemeChanged(detail);
    };
    const onPomodoroDomEvent = () => on().onOpenPomodoro();
    window.addEventListener(THEME_CHANGED_EVENT, onThemeChanged);
    window.addEventListener(OPEN_POMODORO_EVENT, onPomodoroDomEvent);

    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(POMODORO_CHANNEL) : null;
    if (channel) {
      channel.onmessage = (message: MessageEvent<unknown>) => {
        const action = (message.data as { action?: unknown } | null)?.action;
        if (action === 'open_pomodoro_view') on().onOpenPomodoro();
      };
    }

    return () => {
      for (const subscription of subscriptions) void subscription.then((stop) => stop(), () => undefined);
      window.removeEventListener(THEME_CHANGED_EVENT, onThemeChanged);
      window.removeEventListener(OPEN_POMODORO_EVENT, onPomodoroDomEvent);
      channel?.close();
    };
  }, []);
}
