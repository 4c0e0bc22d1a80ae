import { useEffect, useMemo, useRef, useState } from 'react';
import { dialog } from '../../bridge';
import { Button } from '../../components/Button';
import type { Translator } from '../../i18n';
import { useDebouncedSearch } from '../magicMenu/useDebouncedSearch';
import {
  clockDuration,
  entryText,
  HISTORY_TYPES,
  historyTypeLabel,
  NO_HISTORY_FILTER,
  type HistoryFilter,
  type HistoryType,
} from './speechPageModel';
import type { SpeechHistoryRow } from './speechTypes';
import { useSpeechHistory } from './useSpeechHistory';

interface HistorySectionProps {
  t: Translator;
  // Changes when a row was added elsewhere on the page.
  refreshSignal: number;
  report: (error: unknown, context: string) => void;
}

function HistoryEntry({
  entry,
  t,
  onToggleSaved,
  onDelete,
}: {
  entry: SpeechHistoryRow;
  t: Translator;
  onToggleSaved: () => void;
  onDelete: () => void;
}) {
  return (
    <li className="history-entry" data-entry-id={entry.id}>
      <div className="history-entry-meta">
        <span className={`history-type-badge history-type-${entry.entry_type}`}>{historyTypeLabel(entry.entry_type)}</span>
        <span className="history-entry-time">{new Date(entry.timestamp).toLocaleString()}</span>
        <span className="history-entry-figures">
          {clockDuration(entry.duration_ms)} · {entry.word_count} words · {entry.wpm} wpm · {entry.category}
        </span>
      </div>
      <p className="history-entry-text">{entryText(entry)}</p>
      <div className="history-entry-actions">
        <Button
          variant="ghost"
          size="sm"
          className={entry.saved ? 'history-bookmark active' : 'history-bookmark'}
          aria-pressed={entry.saved}
          aria-label={entry.saved ? 'Remove bookmark' : 'Bookmark'}
          onClick={onToggleSaved}
        >
          {entry.saved ? '★' : '☆'}
        </Button>
        <Button variant="danger-ghost" size="sm" aria-label={t('deleteHistoryEntry')} title={t('deleteHistoryEntry')} onClick={onDelete}>
          🗑
        </Button>
      </div>
    </li>
  );
}

// The speech history: search, type filter, bookmarks, deleting one entry or all of them.
export function HistorySection({ t, refreshSignal, report }: HistorySectionProps) {
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<HistoryFilter>(NO_HISTORY_FILTER);
  const [includeSaved, setIncludeSaved] = useState(false);
  useDebouncedSearch(query, (search) => setFilter((current) => ({ ...current, search })));
  const history = useSpeechHistory(filter, report);
  const shownSignal = useRef(refreshSignal);
  const { reload } = history;
  useEffect(() => {
    if (shownSignal.current === refreshSignal) return;
    shownSignal.current = refreshSignal;
    reload();
  }, [refreshSignal, reload]);
  const count = useMemo(() => `${history.total} ${history.total === 1 ? 'entry' : 'entries'}`, [history.total]);

  const deleteAll = async () => {
    const what = includeSaved ? 'every history entry, bookmarked ones included' : 'every history entry that is not bookmarked';
    if (!(await dialog.ask(`Delete ${what}?`, { title: 'Delete history', kind: 'warning' }))) return;
    await history.removeAll(includeSaved);
  };

  return (
    <section className="speech-section history-section" data-testid="speech-history">
      <div className="history-toolbar">
        <input
          id="speech-search-input"
          className="input history-search"
          type="text"
          placeholder={t('speechHistorySearchPlaceholder')}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
        <select
          className="input history-type-filter"
          aria-label="Entry type"
          value={filter.type}
          onChange={(event) => setFilter((current) => ({ ...current, type: event.target.value as HistoryType }))}
        >
          {HISTORY_TYPES.map((type) => (
            <option key={type.value} value={type.value}>
              {type.label}
            </option>
          ))}
        </select>
        <label className="history-saved-only">
          <input
            type="checkbox"
            checked={filter.savedOnly}
            onChange={(event) => setFilter((current) => ({ ...current, savedOnly: event.target.checked }))}
          />
          Bookmarked only
        </label>
      </div>
      <div className="history-summary">
        <span className="history-count">{count}</span>
        <label className="history-include-saved">
          <input type="checkbox" checked={includeSaved} onChange={(event) => setIncludeSaved(event.target.checked)} />
          Include bookmarked
        </label>
        <Button variant="danger" size="sm" className="history-delete-all" disabled={history.total === 0} onClick={() => void deleteAll()}>
          Delete all
        </Button>
      </div>
      {history.entries.length === 0 && !history.loading ? (
        <div className="empty-state history-empty">
          <p>No speech history yet.</p>
        </div>
      ) : (
        <ul className="history-list">
          {history.entries.map((entry) => (
            <HistoryEntry
              key={entry.id}
              entry={entry}
              t={t}
              onToggleSaved={() => void history.toggleSaved(entry.id)}
              onDelete={() => void history.remove(entry.id)}
            />
          ))}
        </ul>
      )}
      {history.hasMore && (
        <Button variant="secondary" size="sm" className="history-load-more" loading={history.loading} onClick={history.loadMore}>
          Load more
        </Button>
      )}
    </section>
  );
}
