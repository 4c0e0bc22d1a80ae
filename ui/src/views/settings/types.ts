import type { ComponentType, ReactNode } from 'react';
import type { Language, Translator } from '../../i18n';
import type { AiValues } from './sections/ai/aiValues';
import type { BackupInfo } from './sections/backup/backupInfo';

export type TabId = 'all' | 'general' | 'shortcuts' | 'ai' | 'audio' | 'sync' | 'system';
export type GroupId = Exclude<TabId, 'all'>;

export const MENU_SHORTCUT_KEYS = [
  'shortcut_magic_menu',
  'shortcut_clipboard_menu',
  'shortcut_ai_creator_menu',
  'shortcut_downloads_menu',
  'shortcut_mfa_menu',
  'shortcut_tasks_menu',
  'shortcut_generate_password',
] as const;
export type MenuShortcutKey = (typeof MENU_SHORTCUT_KEYS)[number];

// The values the page reads when it opens. Preference-backed values carry their preference key
// as their name; the others are named after the command that reads them.
export interface SettingsValues extends Record<MenuShortcutKey, string>, AiValues {
  language: Language;
  audio_feedback: boolean;
  sound_theme: string;
  clipboard_retention: string;
  blur_enabled: boolean;
  recommendations_enabled: boolean;
  allow_secure_input_expansion: boolean;
  keyboard_hook_active: boolean;
  notifications_enabled: boolean;
  hardware_acceleration: boolean;
  auto_startup: boolean;
  auto_update_enabled: boolean;
  // Not a preference: the backups folder as the program lists it.
  backups: readonly BackupInfo[];
}
export type ValueName = keyof SettingsValues;

// A preference the Save batch may write, named by its key.
export type PreferenceKey = string;

export interface ModelEntry {
  name: string;
  [field: string]: unknown;
}

// What every section receives from the frame.
export interface SectionProps {
  t: Translator;
  language: Language;
  values: SettingsValues;
  // Changes values in the page state; a changed value counts as known, so the Save batch writes
  // it. Controls that store at once send their own command as well.
  update: (patch: Partial<SettingsValues>) => void;
  ollamaOnline: boolean;
  models: readonly ModelEntry[];
  // Reads every value again (after a restore, for instance).
  reload: () => void;
  onLanguageChange: (language: Language) => void;
}

// A step of the Save batch after the preference writes; `tolerant` steps log a failure as a
// warning and let the batch go on.
export interface BatchStep {
  name: string;
  run: (context: BatchContext) => Promise<void>;
  tolerant?: { warning: string };
}

export interface BatchContext {
  values: SettingsValues;
  setModels: (models: readonly ModelEntry[]) => void;
}

// One row of the section table: where a section stands and what it adds to the Save batch.
export interface SectionSpec {
  id: string;
  group: GroupId;
  mark: ReactNode;
  headingKey: string;
  Component: ComponentType<SectionProps>;
  // The preferences this section's values are saved to by the batch, with the text written.
  saves?: readonly { key: PreferenceKey; value: (values: SettingsValues) => string; from: ValueName }[];
  steps?: readonly BatchStep[];
}
