// The keyboard shortcuts the shortcuts card lists: the defaults, fixed English texts, not the
// user's stored shortcuts.

export interface ShortcutRow {
  keys: readonly string[];
  label: string;
}

export interface ShortcutGroup {
  titleKey: string;
  rows: readonly ShortcutRow[];
}

export const SHORTCUT_GROUPS: readonly ShortcutGroup[] = [
  {
    titleKey: 'refShortcutsGlobal',
    rows: [
      { keys: ['Ctrl', '['], label: 'Snippet Magic Menu (default, configurable)' },
      { keys: ['Ctrl', ']'], label: 'Clipboard Magic Menu (default, configurable)' },
      { keys: ['Ctrl', 'Shift', 'Space'], label: 'AI Creator Menu (default, configurable)' },
      { keys: ['Ctrl', 'Shift', 'M'], label: 'MFA Menu (default, configurable)' },
      { keys: ['Alt', 'D'], label: 'Tasks Menu (default, configurable)' },
      { keys: ['Ctrl', 'Shift', 'D'], label: 'Downloads Menu (default, configurable)' },
    ],
  },
  {
    titleKey: 'refShortcutsNavigation',
    rows: [
      { keys: ['Ctrl', '1–9'], label: 'Switch to Page by Number' },
      { keys: ['Ctrl', 'F'], label: 'Focus Search' },
      { keys: ['Ctrl', 'T'], label: 'Toggle Light / Dark Theme' },
      { keys: ['Ctrl', ','], label: 'Open Settings' },
    ],
  },
  {
    titleKey: 'refShortcutsEditor',
    rows: [
      { keys: ['Ctrl', 'N'], label: 'New Snippet' },
      { keys: ['Ctrl', 'S'], label: 'Save Snippet' },
      { keys: ['Ctrl', 'Enter'], label: 'Save & Close Editor' },
      { keys: ['Ctrl', 'L'], label: 'Clear Chat (Chat page)' },
    ],
  },
];
