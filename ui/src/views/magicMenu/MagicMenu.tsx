import { useCallback, useEffect, useRef, useState, type MouseEvent } from 'react';
import { invoke, listen, type UnlistenFn } from '../../bridge';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { handleMenuKey } from './menuKeys';
import { SnippetRowItem } from './SnippetRowItem';
import { SuggestionList } from './SuggestionList';
import type { SnippetRow, Suggestion } from './types';
import { useBlurredSnippets } from './useBlurredSnippets';
import { useDebouncedSearch } from './useDebouncedSearch';
import { useFocusRefresh } from './useFocusRefresh';
import { useListSelection } from './useListSelection';
import { useRowActions } from './useRowActions';
import { useSnippetPages } from './useSnippetPages';
import { useSuggestions } from './useSuggestions';

export const SNIPPETS_UPDATED_EVENT = 'tavrelo:snippets-updated';
const INPUT_FOCUS_DELAY_MS = 60;

const withoutExe = (name: string) => name.replace(/\.exe$/i, '');

function hideMenu(): void {
  invoke('hide_magic_menu').catch((error: unknown) => console.error('Failed to hide the magic menu:', error));
}

// The snippet picker shown over the application the user types in.
export default function MagicMenu() {
  const { showToast } = useToast();
  const [query, setQuery] = useState('');
  const [appName, setAppName] = useState('');
  const listRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const queryRef = useRef(query);
  queryRef.current = query;

  const pages = useSnippetPages(showToast, listRef);
  const { rows, loadFirstPage, loadMore } = pages;
  const suggestions = useSuggestions(showToast);
  const reloadSuggestions = suggestions.reload;
  const blur = useBlurredSnippets(showToast);
  const reloadBlur = blur.reload;
  const actions = useRowActions(showToast, pages.setRows);
  const { selectedIndex, selectedRow, setSelected, moveSelection, onListScroll } = useListSelection(
    rows,
    loadMore,
    (row: SnippetRow) => `magic-item-${row.uuid}`,
  );

  const focusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (focusTimer.current !== null) clearTimeout(focusTimer.current);
    },
    [],
  );

  const refresh = useCallback(() => {
    invoke<string>('get_active_app_context')
      .then((name) => setAppName(withoutExe(name ?? '')))
      .catch((error: unknown) => reportError(error, showToast, 'Load active app context'));
    setQuery('');
    setSelected(0);
    void loadFirstPage('');
    void reloadSuggestions();
    void reloadBlur();
    if (focusTimer.current !== null) clearTimeout(focusTimer.current);
    focusTimer.current = setTimeout(() => inputRef.current?.focus(), INPUT_FOCUS_DELAY_MS);
  }, [loadFirstPage, reloadBlur, reloadSuggestions, showToast]);
  useFocusRefresh(refresh);

  useDebouncedSearch(query, (text) => {
    // A refresh clears the query and loads its rows itself; the search need not load them again.
    if (text === pages.requestedQuery()) return;
    setSelected(0);
    void loadFirstPage(text);
  });

  const reloadOnChange = useRef(() => {});
  reloadOnChange.current = () => {
    void loadFirstPage(queryRef.current);
    void reloadSuggestions();
  };
  useEffect(() => {
    let active = true;
    let unlisten: UnlistenFn | null = null;
    listen(SNIPPETS_UPDATED_EVENT, () => reloadOnChange.current()).then(
      (stop) => (active ? (unlisten = stop) : stop()),
      (error: unknown) => console.error('Failed to listen for snippet changes:', error),
    );
    return () => {
      active = false;
      unlisten?.();
    };
  }, []);

  const close = useCallback(() => {
    setQuery('');
    hideMenu();
  }, []);
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [close]);

  const insert = useCallback(
    (row: SnippetRow) => {
      setQuery('');
      invoke('insert_magic_snippet', { uuid: row.uuid }).catch((error: unknown) =>
        reportError(error, showToast, 'Failed to insert snippet'),
      );
    },
    [showToast],
  );

  const copySelectedAndClose = () => {
    if (selectedRow) {
      invoke('copy_magic_snippet', { uuid: selectedRow.uuid }).catch((error: unknown) =>
        reportError(error, showToast, 'Copy snippet'),
      );
    }
    close();
  };

  const onRootClick = (event: MouseEvent<HTMLDivElement>) => {
    playSound('click_001.ogg');
    if (event.target === event.currentTarget) close();
  };

  const createFromSuggestion = (suggestion: Suggestion) => void suggestions.create(suggestion, hideMenu);
  const dismissSuggestion = (suggestion: Suggestion) => void suggestions.dismiss(suggestion);

  return (
    <div
      className="magic-menu-root"
      data-view="MagicMenu"
      onClick={onRootClick}
      onKeyDown={(event) =>
        handleMenuKey(
          event,
          {
            copySelectedAndClose,
            close,
            moveSelection,
            insertSelected: () => selectedRow && insert(selectedRow),
          },
          { containEscape: true },
        )
      }
    >
      <div className="magic-menu-window">
        <div className="magic-menu-search">
          <span className="magic-menu-icon">⚡</span>
          <input
            ref={inputRef}
            id="magic-menu-search-input"
            className="magic-menu-input"
            type="text"
            placeholder="Search snippets…"
            autoComplete="off"
            spellCheck={false}
            autoFocus
            value={query}
            onChange={(event) => setQuery(event.target.value)}
          />
          {appName && (
            <span className="magic-menu-ctx" title="Active application">
              {appName}
            </span>
          )}
        </div>
        {query === '' && suggestions.suggestions.length > 0 && (
          <SuggestionList
            suggestions={suggestions.suggestions}
            onCreate={createFromSuggestion}
            onDismiss={dismissSuggestion}
          />
        )}
        <div className="magic-menu-results" role="listbox" ref={listRef} onScroll={onListScroll}>
          {rows.length === 0 ? (
            <div className="magic-menu-empty">{query ? 'No snippets match.' : 'No snippets available.'}</div>
          ) : (
            rows.map((row, index) => (
              <SnippetRowItem
                key={row.uuid}
                row={row}
                index={index}
                selected={index === selectedIndex}
                copied={actions.copiedUuid === row.uuid}
                blurred={blur.isBlurred(row.uuid)}
                onSelect={setSelected}
                onInsert={insert}
                onCopy={actions.copy}
                onToggleFavorite={actions.toggleFavorite}
              />
            ))
          )}
        </div>
        <div className="magic-menu-footer">
          <span>↑↓ Navigate</span>
          <span>⏎ Insert</span>
          <span>Esc Close</span>
        </div>
      </div>
    </div>
  );
}
