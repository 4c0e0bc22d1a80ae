import type { Translator } from '../../i18n';
import type { PageId } from '../../services/preload';

// The main window's pages, in sidebar order.

export type { PageId };

export type PageSection = 'main' | 'system';

export interface PageEntry {
  id: PageId;
  icon: string;
  label: (t: Translator) => string;
  section: PageSection;
}

const translated = (key: string) => (t: Translator) => t(key);
const fixed = (text: string) => () => text;
// A translation that may be empty in a table falls back to its fixed English text.
const translatedOr = (key: string, fallback: string) => (t: Translator) => t(key) || fallback;

export const PAGES: readonly PageEntry[] = [
  { id: 'snippets', icon: '📋', label: translated('snippets'), section: 'main' },
  { id: 'chat', icon: '🤖', label: translated('chat'), section: 'main' },
  { id: 'search', icon: '🔍', label: translated('search'), section: 'main' },
  { id: 'companion', icon: '👁️', label: fixed('AI Companion'), section: 'main' },
  { id: 'clipboard', icon: '📋', label: fixed('Clipboard'), section: 'main' },
  { id: 'speech', icon: '🎙️', label: translatedOr('audio', 'Audio'), section: 'main' },
  { id: 'journal', icon: '📓', label: translated('journal'), section: 'main' },
  { id: 'tasks', icon: '✅', label: fixed('Tasks'), section: 'main' },
  { id: 'pomodoro', icon: '⏱️', label: translatedOr('pomodoro', 'Pomodoro'), section: 'main' },
  { id: 'mfa', icon: '🛡️', label: translated('mfa'), section: 'main' },
  { id: 'statistics', icon: '📊', label: translated('statistics'), section: 'main' },
  { id: 'references', icon: '📚', label: translated('references'), section: 'system' },
  { id: 'support', icon: '🎫', label: translated('support'), section: 'system' },
  { id: 'settings', icon: '⚙️', label: translated('settings'), section: 'system' },
];

export const PAGE_IDS: readonly PageId[] = PAGES.map((page) => page.id);

export const START_PAGE: PageId = 'snippets';

// Ctrl+1 ... Ctrl+9.
export const NUMBERED_PAGES: readonly PageId[] = [
  'snippets',
  'chat',
  'search',
  'companion',
  'clipboard',
  'speech',
  'journal',
  'tasks',
  'pomodoro',
];

// The element id of each page's main input for Ctrl+F; empty: the first text field of the page.
export const SEARCH_FIELDS: Readonly<Record<PageId, string>> = {
  snippets: 'snippets-search-input',
  chat: 'chat-message-input',
  search: 'semantic-search-input',
  settings: 'settings-search-input',
  statistics: 'statistics-search-input',
  clipboard: 'clipboard-search-input',
  mfa: 'mfa-search-input',
  tasks: 'tasks-quick-add-input',
  speech: 'speech-search-input',
  references: '',
  companion: '',
  support: '',
  journal: '',
  pomodoro: '',
};

export const isPageId = (value: unknown): value is PageId =>
  typeof value === 'string' && (PAGE_IDS as readonly string[]).includes(value);
