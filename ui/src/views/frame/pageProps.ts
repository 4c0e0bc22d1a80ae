import type { Language, Translator } from '../../i18n';
import type { SnippetRecord } from './frameState';
import type { PageId } from './pageTable';

// What each main page receives from the frame.

export interface SnippetsPageProps {
  showForm: boolean;
  setShowForm: (showForm: boolean) => void;
  editingSnippet: SnippetRecord | null;
  setEditingSnippet: (snippet: SnippetRecord | null) => void;
  onCloseForm: () => void;
  onSaveForm: (saved: SnippetRecord) => void;
  t: Translator;
}

export interface ChatPageProps {
  ollamaOnline: boolean;
  onEditSavedSnippet: (snippet: SnippetRecord) => void;
}

export interface SearchPageProps {
  ollamaOnline: boolean;
  onEditSnippet: (snippet: SnippetRecord) => void;
}

export interface CompanionPageProps {
  ollamaOnline: boolean;
  language: Language;
}

export interface ClipboardPageProps {
  ollamaOnline: boolean;
  onDraftSnippet: (draft: SnippetRecord) => void;
  language: Language;
}

export interface SpeechPageProps {
  language: Language;
  setPage: (page: PageId) => void;
  onDraftSnippet: (draft: SnippetRecord) => void;
}

export interface StatisticsPageProps {
  language: Language;
  onNavigateToVault: () => void;
  onSnippetClick: (uuid: string) => void;
}

export interface SettingsPageProps {
  ollamaOnline: boolean;
  onLanguageChange: (language: Language) => void;
}

export interface ReferencesPageProps {
  t: Translator;
  ollamaOnline: boolean;
}

export interface LanguagePageProps {
  language: Language;
}

export type SupportPageProps = Record<string, never>;

export interface PagePropsById {
  snippets: SnippetsPageProps;
  chat: ChatPageProps;
  search: SearchPageProps;
  companion: CompanionPageProps;
  clipboard: ClipboardPageProps;
  speech: SpeechPageProps;
  journal: LanguagePageProps;
  tasks: LanguagePageProps;
  pomodoro: LanguagePageProps;
  mfa: LanguagePageProps;
  statistics: StatisticsPageProps;
  references: ReferencesPageProps;
  support: SupportPageProps;
  settings: SettingsPageProps;
}

// Everything the frame offers; each page picks its share.
export interface FrameOffer extends SnippetsPageProps {
  language: Language;
  ollamaOnline: boolean;
  setPage: (page: PageId) => void;
  onDraftSnippet: (draft: SnippetRecord) => void;
  onEditSnippetFromSearch: (snippet: SnippetRecord) => void;
  onEditSavedSnippet: (snippet: SnippetRecord) => void;
  onNavigateToVault: () => void;
  onSnippetClick: (uuid: string) => void;
  onLanguageChange: (language: Language) => void;
}

export function pagePropsFor<P extends PageId>(page: P, offer: FrameOffer): PagePropsById[P];
export function pagePropsFor(page: PageId, offer: FrameOffer): PagePropsById[PageId] {
  const { language, ollamaOnline, t } = offer;
  switch (page) {
    case 'snippets':
      return {
        showForm: offer.showForm,
        setShowForm: offer.setShowForm,
        editingSnippet: offer.editingSnippet,
        setEditingSnippet: offer.setEditingSnippet,
        onCloseForm: offer.onCloseForm,
        onSaveForm: offer.onSaveForm,
        t,
      };
    case 'chat':
      return { ollamaOnline, onEditSavedSnippet: offer.onEditSavedSnippet };
    case 'search':
      return { ollamaOnline, onEditSnippet: offer.onEditSnippetFromSearch };
    case 'companion':
      return { ollamaOnline, language };
    case 'clipboard':
      return { ollamaOnline, onDraftSnippet: offer.onDraftSnippet, language };
    case 'speech':
      return { language, setPage: offer.setPage, onDraftSnippet: offer.onDraftSnippet };
    case 'statistics':
      return { language, onNavigateToVault: offer.onNavigateToVault, onSnippetClick: offer.onSnippetClick };
    case 'settings':
      return { ollamaOnline, onLanguageChange: offer.onLanguageChange };
    case 'references':
      return { t, ollamaOnline };
    case 'support':
      return {};
    case 'journal':
    case 'tasks':
    case 'pomodoro':
    case 'mfa':
      return { language };
  }
}
