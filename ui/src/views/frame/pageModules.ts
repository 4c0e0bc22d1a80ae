import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { PAGE_MODULES } from '../../services/preload';
import type { PagePropsById } from './pageProps';
import type { PageId } from './pageTable';

// Each main page is a module of its own, fetched the first time it is shown or preloaded.

type PageModule<P extends PageId> = { default: ComponentType<PagePropsById[P]> };
type PageLoaders = { [P in PageId]: () => Promise<PageModule<P>> };

export const PAGE_LOADERS: PageLoaders = {
  snippets: () => import('../snippets/SnippetsPage'),
  chat: () => import('../chat/ChatPage'),
  search: () => import('../search/SearchPage'),
  companion: () => import('../companion/AiCompanionPage'),
  clipboard: () => import('../clipboardPage/ClipboardPage'),
  speech: () => import('../speech/SpeechPage'),
  journal: () => import('../journal/JournalPage'),
  tasks: () => import('../tasks/TasksPage'),
  pomodoro: () => import('../pomodoro/PomodoroPage'),
  mfa: () => import('../vault/VaultPage'),
  statistics: () => import('../statistics/StatisticsPage'),
  references: () => import('../references/ReferencesPage'),
  support: () => import('../support/SupportPage'),
  settings: () => import('../settings/SettingsPanel'),
};

// The preloader fetches the same modules the frame shows.
Object.assign(PAGE_MODULES, PAGE_LOADERS);

type LazyPages = { [P in PageId]: LazyExoticComponent<ComponentType<PagePropsById[P]>> };

export function lazyPages(loaders: PageLoaders = PAGE_LOADERS): LazyPages {
  const entries = (Object.keys(loaders) as PageId[]).map((page) => {
    const load = loaders[page] as () => Promise<PageModule<PageId>>;
    return [page, lazy(load)];
  });
  return Object.fromEntries(entries) as LazyPages;
}
