import { setAudioFeedbackEnabled } from '../../services/sound';
import { AI_DEFAULT_VALUES, AI_TEXT_PREFERENCES } from './sections/ai/aiValues';
import { readBackupList } from './sections/backup/backupInfo';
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
  backups: [],
  ...AI_DEFAULT_VALUES,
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

// A model field: empty when nothing is stored, which lets the AI tab propose an installed model.
function modelField(name: 'text_model' | 'embed_model'): ValueRead {
  return {
    name,
    command: 'get_preference',
    args: { key: name },
    apply: (answer) => {
      const model = storedText(answer);
      return { [name]: model ?? '', [`${name}_unset`]: model === undefined } as Partial<SettingsValues>;
    },
  };
}

// The AI tab's reads. The API key's text is dropped on arrival: the tab only shows that one is stored.
const AI_READS: readonly ValueRead[] = [
  ...AI_TEXT_PREFERENCES.map((name) => preference(name, storedText)),
  modelField('text_model'),
  modelField('embed_model'),
  {
    name: 'ollama_api_key_stored',
    command: 'get_preference',
    args: { key: 'ollama_api_key' },
    apply: (answer) => ({ ollama_api_key_stored: typeof answer === 'string' && answer.trim() !== '' }),
  },
  preference('smart_shorthand_expansion_enabled', (answer) => answer === 'true'),
];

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
  ...AI_READS,
];

// Sent once the reads above are under way: the Application Updates section's loader, then the
// backups list (a failed list keeps what is shown).
export const SECTION_READS: readonly ValueRead[] = [
  preference('auto_update_enabled', onUnless('false')),
  command('backups', 'list_backups', readBackupList),
];
