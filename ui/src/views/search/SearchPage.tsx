import { useCallback, useEffect, useRef } from 'react';
import { trackUiAnalytics } from '../../services/analytics/trackUiAnalytics';
import { playSound } from '../../services/sound';
import type { SearchResult } from '../../services/searchResults';
import { useToast, type ShowToast } from '../../services/toast';
import type { SnippetRecord } from '../frame/frameState';
import type { SearchPageProps } from '../frame/pageProps';
import { useBlurState } from '../snippets/useBlurState';
import { SearchResultCard } from './SearchResultCard';
import { resultView } from './searchResultView';
import { searchResultOpened } from './searchUsage';
import { useSearch } from './useSearch';
import '../../styles/search.css';

const CLICK_SOUND = 'click_001.ogg';
export const OFFLINE_WARNING =
  '⚠️ Ollama offline — Semantic search disabled. Only keyword matching is available.';

// Blur state problems stay in the console: the page works without them.
const consoleOnly: ShowToast = (message) => console.error('SearchPage:', message);

// Finds snippets by keyword, name or a description of what the user needs, and opens a result
// in the snippet editor.
export default function SearchPage({ ollamaOnline, onEditSnippet }: SearchPageProps) {
  const { showToast } = useToast();
  const toastError = useCallback((error: unknown) => showToast(error, 'error'), [showToast]);
  const { query, setQuery, results, loading, pulling, search, clear } = useSearch(toastError);
  const blur = useBlurState(consoleOnly);
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    input.current?.focus();
    void blur.reload();
  }, [blur.reload]);

  const runSearch = () => {
    playSound(CLICK_SOUND);
    void search();
  };

  const open = (result: SearchResult) => {
    playSound(CLICK_SOUND);
    void trackUiAnalytics(searchResultOpened(result));
    onEditSnippet(result as SnippetRecord);
  };

  return (
    <div className="search-page" data-page="search">
      <h1 className="search-title">🔍 Smart Search</h1>
      <div className="search-bar">
        <div className="search-field">
          <span className="search-field-icon" aria-hidden="true">
            🔍
          </span>
          <input
            ref={input}
            id="semantic-search-input"
            className="input"
            value={query}
            placeholder="Search by keyword, name, or describe what you need..."
            onChange={(event) => setQuery(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') void search();
            }}
          />
          {query !== '' && (
            <button
              type="button"
              className="search-clear"
              title="Clear search"
              onClick={() => {
                playSound(CLICK_SOUND);
                clear();
              }}
            >
              ✕
            </button>
          )}
        </div>
        <button type="button" className="btn btn-primary search-button" disabled={loading} onClick={runSearch}>
          {loading ? (
            <>
              <span className="spinner" aria-hidden="true" />
              {pulling && ' Pulling Model...'}
            </>
          ) : (
            'Search'
          )}
        </button>
      </div>
      {!ollamaOnline && <p className="search-offline">{OFFLINE_WARNING}</p>}
      {results.length > 0 ? (
        <ol className="search-results">
          {results.map((result, index) => {
            const view = resultView(result);
            return (
              <SearchResultCard
                key={view.uuid || index}
                position={index + 1}
                view={view}
                blurred={blur.isBlurred(view.uuid)}
                hidden={blur.isHidden(view.uuid)}
                onOpen={() => open(result)}
                onToggleBlur={() => {
                  playSound(CLICK_SOUND);
                  void blur.toggle(view.uuid);
                }}
              />
            );
          })}
        </ol>
      ) : (
        <EmptyState searched={query !== ''} loading={loading} />
      )}
    </div>
  );
}

function EmptyState({ searched, loading }: { searched: boolean; loading: boolean }) {
  if (searched && loading) return null;
  const [icon, title, text] = searched
    ? ['🔎', 'No results found', 'Try a different search query or create a new snippet.']
    : [
        '✨',
        'Smart Search',
        'Search by exact keyword, name, or use natural language descriptions. AI-powered semantic search finds the most relevant snippets.',
      ];
  return (
    <div className="search-empty">
      <span className="search-empty-icon">{icon}</span>
      <h2 className="search-empty-title">{title}</h2>
      <p className="search-empty-text">{text}</p>
    </div>
  );
}
