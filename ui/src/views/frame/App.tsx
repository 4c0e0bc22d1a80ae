import {
  startTransition,
  Suspense,
  useCallback,
  useEffect,
  useMemo,
  useReducer,
  useRef,
  useState,
  type ComponentType,
} from 'react';
import { Panel, Separator } from 'react-resizable-panels';
import { invoke } from '../../bridge';
import { createTranslator, type Language, type Translator } from '../../i18n';
import { readPomodoroRuntimeState } from '../../services/pomodoroRuntime';
import { updateSearchResult } from '../../services/searchResults';
import { requestTaskDetail } from '../../services/taskDetailRequest';
import { getStoredTheme, toggleTheme, type Theme } from '../../services/theme';
import { useToast } from '../../services/toast';
import { preloadRoute, scheduleIdleTask } from '../../services/preload';
import { useEvictionSafety } from '../../services/useEvictionSafety';
import { isVersionKnown, mainWindowContributions } from './evictionContributions';
import { draftForOpenedFiles } from './fileOpenDraft';
import {
  frameReducer,
  INITIAL_FRAME_STATE,
  savedSnippetForSearch,
  type FrameAction,
  type SnippetRecord,
} from './frameState';
import { useKeyboardShortcuts } from './keyboardShortcuts';
import { bringMainWindowForward } from './mainWindow';
import { lazyPages } from './pageModules';
import { pagePropsFor, type FrameOffer } from './pageProps';
import { START_PAGE, type PageId } from './pageTable';
import { focusPageSearch } from './searchFocus';
import { Sidebar } from './Sidebar';
import { StoredSplit } from './StoredSplit';
import { useAutoUpdater } from './useAutoUpdater';
import { useFrameEvents } from './useFrameEvents';
import { useFrameStartup } from './useFrameStartup';
import { useServerStatus } from './useServerStatus';

// The main window: a resizable sidebar beside the current page, and what spans pages (the
// snippet editor's state, shortcuts, the model server's status, updates, requests from other
// windows, the eviction-safety report).

export const LAYOUT_ID = 'tavrelo-layout';
const PAGES = lazyPages();
// The start page's module is fetched while the frame renders, not once it asks for it.
void preloadRoute(START_PAGE);

const NOT_INSTALLED_TOAST_MS = 15_000;
const PERMISSION_WARMUP_TOAST_MS = 10_000;

export default function App() {
  const { showToast } = useToast();
  const [state, dispatch] = useReducer(frameReducer, INITIAL_FRAME_STATE);
  // Ctrl+comma opens settings with no pointer resting on its entry first: its code comes once the
  // window is idle.
  useEffect(() => scheduleIdleTask(() => void preloadRoute('settings')), []);
  const [theme, setTheme] = useState<Theme>(() => getStoredTheme() ?? 'dark');
  // The first status check is the first command of the start, before the preferences.
  const translator = useRef<Translator>(createTranslator('en'));
  const ollamaOnline = useServerStatus({
    onNotInstalled: () => showToast(translator.current('toastOllamaNotInstalled'), 'error', NOT_INSTALLED_TOAST_MS),
  });
  const { language, setLanguage, autoUpdateEnabled, appVersion } = useFrameStartup();
  const t = useMemo(() => createTranslator(language), [language]);
  translator.current = t;
  const contentRef = useRef<HTMLElement>(null);
  const contentMounted = useMountedAfterFirstPaint();

  // Page changes are low-priority: the page on screen stays until the next one can render.
  const navigate = useCallback((action: FrameAction) => startTransition(() => dispatch(action)), []);
  const showPage = useCallback((page: PageId) => navigate({ type: 'show-page', page }), [navigate]);
  const handleDraftSnippet = useCallback(
    (draft: SnippetRecord) => navigate({ type: 'open-editor', snippet: draft, origin: null }),
    [navigate],
  );
  const handleToggleTheme = useCallback(() => setTheme(toggleTheme()), []);

  useAutoUpdater(autoUpdateEnabled, language, t);

  useKeyboardShortcuts(state.page, {
    onPage: showPage,
    onToggleTheme: handleToggleTheme,
    onNewSnippet: () => navigate({ type: 'new-snippet' }),
    onFocusSearch: () => focusPageSearch(state.page, contentRef.current),
    onClearChat: () => window.dispatchEvent(new Event('tavrelo:clear-chat')),
  });

  useFrameEvents({
    onThemeChanged: setTheme,
    onOpenCompanionSettings: () => {
      showPage('companion');
      void bringMainWindowForward({ restore: false });
    },
    onOpenPomodoro: () => {
      showPage('pomodoro');
      void bringMainWindowForward({ restore: true });
    },
    onOpenTasks: (detailId) => {
      if (detailId !== null) requestTaskDetail(detailId);
      showPage('tasks');
      void bringMainWindowForward({ restore: false });
    },
    onSuggestion: (text) => {
      handleDraftSnippet({ snippet: text, _autoGenerateMetadata: true });
      void bringMainWindowForward({ restore: true });
    },
    onFilesOpened: (paths) => {
      const draft = draftForOpenedFiles(paths, Date.now());
      if (!draft) return;
      void bringMainWindowForward({ restore: false });
      handleDraftSnippet(draft);
    },
    onPermissionWarmup: () => showToast(t('toastMagicMenuPermissionWarmup'), 'success', PERMISSION_WARMUP_TOAST_MS),
  });

  useEvictionSafety({
    label: 'main',
    contributions: mainWindowContributions(state.page, state, readPomodoroRuntimeState().isRunning),
    ready: isVersionKnown(appVersion),
  });

  const offer: FrameOffer = {
    showForm: state.showForm,
    setShowForm: (showForm) => dispatch({ type: 'set-show-form', showForm }),
    editingSnippet: state.editingSnippet,
    setEditingSnippet: (snippet) => dispatch({ type: 'set-editing-snippet', snippet }),
    onCloseForm: () => navigate({ type: 'close-editor' }),
    onSaveForm: (saved) => {
      const forSearch = savedSnippetForSearch(state, saved);
      if (forSearch) updateSearchResult(forSearch);
      navigate({ type: 'close-editor' });
    },
    t,
    language,
    ollamaOnline,
    setPage: showPage,
    onDraftSnippet: handleDraftSnippet,
    onEditSnippetFromSearch: (snippet) => navigate({ type: 'open-editor', snippet, origin: 'search' }),
    onEditSavedSnippet: (snippet) => navigate({ type: 'edit-keeping-origin', snippet }),
    onNavigateToVault: () => showPage('mfa'),
    onSnippetClick: (uuid) => {
      invoke<SnippetRecord | null>('get_snippet_detail', { uuid }).then(
        (snippet) => navigate({ type: 'edit-keeping-origin', snippet: snippet ?? null }),
        (error: unknown) => {
          console.error('Failed to load snippet details:', error);
          showToast(error instanceof Error ? error.message : String(error), 'error');
        },
      );
    },
    onLanguageChange: (next: Language) => setLanguage(next),
  };

  const Page = PAGES[state.page] as ComponentType<object>;
  const loading = <div className="main-content-loading">{t('loading')}</div>;
  return (
    <div className="app-layout" data-view="App">
      <StoredSplit id={LAYOUT_ID} className="app-split">
        <Panel id="sidebar" defaultSize="22%" maxSize="40%" minSize="15px" collapsible>
          <Sidebar
            page={state.page}
            onSelectPage={showPage}
            appVersion={appVersion}
            theme={theme}
            onToggleTheme={handleToggleTheme}
            ollamaOnline={ollamaOnline}
            t={t}
          />
        </Panel>
        <Separator className="resize-handle" />
        <Panel id="main">
          <main className="main-content" ref={contentRef}>
            {contentMounted ? (
              <Suspense fallback={loading}>
                <Page {...pagePropsFor(state.page, offer)} />
              </Suspense>
            ) : (
              loading
            )}
          </main>
        </Panel>
      </StoredSplit>
    </div>
  );
}

// React holds the frame's first commit until a lazily loaded page inside it has arrived; the
// page mounts after that commit, so the sidebar is usable while the start page still loads.
function useMountedAfterFirstPaint(): boolean {
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);
  return mounted;
}
