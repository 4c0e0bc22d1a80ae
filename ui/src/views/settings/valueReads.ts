import { setAudioFeedbackEnabled } from '../../services/sound';
import { MENU_SHORTCUT_KEYS, type MenuShortcutKey, type SettingsValues, type ValueName } from './types';

// What each value shows until its read has answered.
export const DEFAULT_VALUES: SettingsValues = {
  language: 'en',
  audio_feedback: false,
  sound_theme: 'default',
  shortcut_magic_menu: 'Ctrl+[',
  shortcut_clipboard_menu: 'Ctrl+]',
  shortcut_ai_creator_menu: 'Ctrl+Shift+Space',
  shortcut_downloads_menu: 'Ctrl+Shift+D',
  shortcut_mfa_menu: 'Ctrl+Shift+M',
  // The program registers this default itself; the page shows and saves the same.
  shortcut_tasks_menu: 'Alt+D',
  shortcut_generate_password: 'Ctrl+Alt+P',
  clipboard_retention: '7 days',
  blur_enabled: false,
  recommendations_enabled: true,
  allow_secure_input_expansion: false,
  keyboard_hook_active: true,
  notifications_enabled: true,
  hardware_acceleration: false,
  auto_startup: false,
  auto_update_enabled: true,
};

// One read: the command sent, and the change its answer makes (empty: the value stays).
export interface ValueRead {
  name: ValueName;
  command: string;
  args?: Record<string, unknown>;
  apply: (answer: unknown) => Partial<SettingsValues>;
  // The change a failed read makes, where a failure means something.
  onFailure?: Partial<SettingsValues>;
  // Run with the applied change, for a value the window also holds elsewhere.
  after?: (patch: Partial<SettingsValues>) => void;
}

const storedText = (answer: unknown) => (typeof answer === 'string' && answer !== '' ? answer : undefined);

function preference<N extends ValueName>(name: N, read: (answer: unknown) => SettingsValues[N] | undefined): ValueRead {
  return {
    name,
    command: 'get_preference',
    args: { key: name },
    apply: (answer) => {
      const value = read(answer);
      return value === undefined ? {} : ({ [name]: value } as Partial<SettingsValues>);
    },
  };
}

function command<N extends ValueName>(name: N, commandName: string, read: (answer: unknown) => SettingsValues[N]): ValueRead {
  return { name, command: commandName, apply: (answer) => ({ [name]: read(answer) }) as Partial<SettingsValues> };
}

const onUnless = (off: string) => (answer: unknown) => answer !== off;
const shortcut = (key: MenuShortcutKey) => preference(key, storedText);

// The reads of the page's values, in the order they are sent.
export const VALUE_READS: readonly ValueRead[] = [
  // Read as the main window reads it: any stored text other than "id" is English.
  preference('language', (answer) => (storedText(answer) === undefined ? undefined : answer === 'id' ? 'id' : 'en')),
  {
    ...preference('audio_feedback', (answer) => answer === null || answer === undefined || answer === 'true'),
    after: (patch) => {
      if (patch.audio_feedback !== undefined) setAudioFeedbackEnabled(patch.audio_feedback);
    },
  },
  preference('sound_theme', storedText),
  ...MENU_SHORTCUT_KEYS.map(shortcut),
  preference('clipboard_retention', storedText),
  command('blur_enabled', 'is_blur_enabled', (answer) => answer === true),
  preference('recommendations_enabled', onUnless('false')),
  preference('allow_secure_input_expansion', (answer) => answer === 'true'),
  command('keyboard_hook_active', 'is_keyboard_hook_active', (answer) => answer === true),
  command('notifications_enabled', 'is_notifications_enabled', (answer) => answer === true),
  preference('hardware_acceleration', onUnless('false')),
  { ...command('auto_startup', 'is_auto_startup_enabled', Boolean), onFailure: { auto_startup: false } },
];

// Sent once the reads above are under way: the Application Updates section's loader.
export const SECTION_READS: readonly ValueRead[] = [preference('auto_update_enabled', onUnless('false'))];
