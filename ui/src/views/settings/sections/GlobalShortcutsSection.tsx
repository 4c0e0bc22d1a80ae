import { ShortcutRecorder } from '../controls/ShortcutRecorder';
import { SettingsRow } from '../controls/SettingsRow';
import type { MenuShortcutKey, SectionProps } from '../types';
import { DEFAULT_VALUES } from '../valueReads';
import { sectionText, type SectionTextKey } from './sectionTexts';
import './sections.css';

interface ShortcutRow {
  key: MenuShortcutKey;
  label: { shared: string } | { local: SectionTextKey };
  hintKey?: string;
}

const ROWS: readonly ShortcutRow[] = [
  { key: 'shortcut_magic_menu', label: { shared: 'snippetMagicMenu' } },
  { key: 'shortcut_clipboard_menu', label: { shared: 'clipboardMagicMenu' } },
  { key: 'shortcut_ai_creator_menu', label: { local: 'aiCreatorMenu' } },
  { key: 'shortcut_downloads_menu', label: { shared: 'downloadsMenu' } },
  {
    key: 'shortcut_mfa_menu',
    label: { shared: 'vaultSecurityMenu' },
    hintKey: 'vaultSecurityMenuDesc',
  },
  { key: 'shortcut_tasks_menu', label: { local: 'tasksMenu' } },
  {
    key: 'shortcut_generate_password',
    label: { shared: 'shortcutGeneratePassword' },
    hintKey: 'shortcutGeneratePasswordDesc',
  },
];

// The seven menu shortcuts. A recorded shortcut only changes the page state: the Save batch
// stores it and registers the shortcuts again.
export default function GlobalShortcutsSection({ t, language, values, update }: SectionProps) {
  const local = sectionText(language);
  return (
    <>
      <p className="settings-section-description">{t('shortcutDescription')}</p>
      {ROWS.map((row) => {
        const label = 'shared' in row.label ? t(row.label.shared) : local(row.label.local);
        return (
          <SettingsRow key={row.key} label={label} hint={row.hintKey && t(row.hintKey)}>
            <ShortcutRecorder
              value={values[row.key]}
              placeholder={DEFAULT_VALUES[row.key]}
              recordingPrompt={t('pressKeys')}
              cancelHint={t('escToCancel')}
              onChange={(shortcut) => update({ [row.key]: shortcut })}
              ariaLabel={label}
              testId={`shortcut-${row.key}`}
            />
          </SettingsRow>
        );
      })}
    </>
  );
}
