import { useCallback, useEffect, useMemo, useRef, useState, type UIEvent } from 'react';
import { invoke } from '../../bridge';
import { useToast } from '../../services/toast';
import { useProgramEvent } from '../../services/useProgramEvent';
import { reportError } from '../../utils/apiError';
import { useClipboardActions, type ActionFeedback, type ClipboardAction } from '../clipboardMenu/useClipboardActions';
import type { ClipboardPageProps } from '../frame/pageProps';
import { useBlurredItems } from '../magicMenu/useBlurredSnippets';
import { useDebouncedSearch } from '../magicMenu/useDebouncedSearch';
import { ClipboardPageHeader } from './ClipboardPageHeader';
import { EntryCard } from './EntryCard';
import type { EntryHandlers, EntryState } from './entryHandlers';
import { FilterBar } from './FilterBar';
import { isFiltered, NO_FILTER, type HistoryFilter } from './historyRequest';
import type { HistoryEntry, TagWithColor } from './historyTypes';
import {
  EMPTY_HISTORY,
  NO_MATCHES,
  TELEGRAM_FAILED,
  TELEGRAM_NO_IMAGE,
  TELEGRAM_SENDING,
  TELEGRAM_SENT,
} from './pageTexts';
import { QueueBar } from './QueueBar';
import { RecommendationsBar } from './RecommendationsBar';
import { useSourceApps } from './useSourceApps';
import { tagColorMap } from './tagColors';
import { draftedRecommendation, entryDraftKey, recommendationDraftKey, useEntryCommands } from './useEntryCommands';
import { useHistoryPages } from './useHistoryPages';
import { useHistoryTransfers } from './useHistoryTransfers';
import { usePasteQueue } from './usePasteQueue';
import { useRecommendations } from './useRecommendations';
import '../../styles/clipboard-page.css';

export const CLIPBOARD_UPDATED_EVENT = 'clipboard-updated';
// Rows are asked for this far before the list's end.
const LOAD_MORE_MARGIN_PX = 300;

const ACTION_CONTEXTS: Record<ClipboardAction, string> = {
  copy: 'Copy clipboard entry',
  favorite: 'Toggle favorite',
  send: TELEGRAM_FAILED,
};

const logOnly = (error: unknown, context: string) => console.error(`[ClipboardPage] ${context}:`, error);

function toggled(set: ReadonlySet<number>, id: number): ReadonlySet<number> {
  const next = new Set(set);
  if (!next.delete(id)) next.add(id);
  return next;
}

// The main window's clipboard history: search, filters, and per entry the actions of the menu
// and more (edit, tags, pin order, blur, drafts, the paste queue, export).
export default function ClipboardPage({ ollamaOnline, onDraftSnippet }: ClipboardPageProps) {
  const { showToast } = useToast();
  const report = useCallback((error: unknown, context: string) => reportError(error, showToast, context), [showToast]);
  const reportLoad = useCallback((error: unknown) => report(error, 'Load clipboard history'), [report]);
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<HistoryFilter>(NO_FILTER);
  const [now, setNow] = useState(() => Date.now());
  const [telegram, setTelegram] = useState(false);
  const [tags, setTags] = useState<TagWithColor[]>([]);
  const [revealed, setRevealed] = useState<ReadonlySet<number>>(() => new Set());
  const listRef = useRef<HTMLUListElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const queryRef = useRef(query);
  queryRef.current = query;

  const pages = useHistoryPages(filter, reportLoad, listRef);
  const { rows, loadFirstPage, loadMore } = pages;
  const sourceApps = useSourceApps(rows);
  const blur = useBlurredItems('clipboard', logOnly);
  const reloadBlur = blur.reload;
  const queue = usePasteQueue(report);
  const transfers = useHistoryTransfers(showToast);
  const suggestions = useRecommendations(report);
  const commands = useEntryCommands({ rows, modelOnline: ollamaOnline, onDraftSnippet, reloadBlur, report });

  const feedback = useMemo<ActionFeedback>(
    () => ({
      missingImage: TELEGRAM_NO_IMAGE,
      onError: (action, error) => report(error, ACTION_CONTEXTS[action]),
      onSending: () => showToast(TELEGRAM_SENDING, 'success'),
      onSent: () => showToast(TELEGRAM_SENT, 'success'),
    }),
    [report, showToast],
  );
  const actions = useClipboardActions(pages.setRows, feedback);

  const loadTags = useCallback(() => {
    invoke<TagWithColor[] | null>('list_clipboard_tags').then(
      (found) => setTags(found ?? []),
      (error: unknown) => logOnly(error, 'Load tags'),
    );
  }, []);

  const reload = useCallback(() => {
    setNow(Date.now());
    void loadFirstPage(queryRef.current);
  }, [loadFirstPage]);

  useEffect(() => {
    inputRef.current?.focus();
    void loadFirstPage('');
    // The send buttons follow the token as it is when the page opens.
    invoke<string | null>('get_preference', { key: 'telegram_bot_token' }).then(
      (token) => setTelegram(typeof token === 'string' && token !== ''),
      (error: unknown) => logOnly(error, 'Load Telegram token'),
    );
    void reloadBlur();
    loadTags();
  }, [loadFirstPage, loadTags, reloadBlur]);

  useDebouncedSearch(query, (text) => void loadFirstPage(text));

  // A changed filter lists its first page at once; the first render is not a change.
  const shownFilter = useRef(filter);
  useEffect(() => {
    if (shownFilter.current === filter) return;
    shownFilter.current = filter;
    reload();
  }, [filter, reload]);

  useProgramEvent(CLIPBOARD_UPDATED_EVENT, () => {
    reload();
    loadTags();
  });

  const setTagColor = useCallback(
    async (tag: string, color: string) => {
      try {
        await invoke('set_clipboard_tag_color', { tag, color });
        loadTags();
      } catch (error) {
        report(error, 'Failed to set tag colour');
      }
    },
    [loadTags, report],
  );

  const { togglePicked } = queue;
  const { movePin, save, openInEditor, draft, addTag, removeTag, toggleBlur, remove } = commands;
  const handlers = useMemo<EntryHandlers>(
    () => ({
      copy: actions.copy,
      toggleFavorite: actions.toggleFavorite,
      send: actions.send,
      movePin,
      save,
      openInEditor,
      draft,
      addTag,
      removeTag,
      toggleBlur,
      remove,
      toggleReveal: (entry) => setRevealed((current) => toggled(current, entry.id)),
      toggleQueued: (entry) => togglePicked(entry.id),
    }),
    [
      actions.copy,
      actions.toggleFavorite,
      actions.send,
      movePin,
      save,
      openInEditor,
      draft,
      addTag,
      removeTag,
      toggleBlur,
      remove,
      togglePicked,
    ],
  );

  const onListScroll = (event: UIEvent<HTMLElement>) => {
    const list = event.currentTarget;
    if (list.scrollHeight - list.scrollTop - list.clientHeight < LOAD_MORE_MARGIN_PX) loadMore();
  };

  const colors = useMemo(() => tagColorMap(tags), [tags]);
  // Pin order is the order of the favourites heading the whole history, so it moves only there.
  const pinsMovable = query.trim() === '' && !isFiltered(filter);
  const favorites = rows.filter((row) => row.is_favorite).map((row) => row.id);
  const picked = new Set(queue.picked);
  const stateOf = (entry: HistoryEntry): EntryState => {
    const blurListed = blur.isListed(String(entry.id));
    const position = favorites.indexOf(entry.id);
    return {
      copied: actions.copiedId === entry.id,
      sent: actions.sentId === entry.id,
      drafting: commands.drafting === entryDraftKey(entry.id),
      multiSelect: queue.multiSelect,
      queued: picked.has(entry.id),
      telegram,
      blurListed,
      blurred: blur.isBlurred(String(entry.id)) && !revealed.has(entry.id),
      canMoveUp: pinsMovable && position > 0,
      canMoveDown: pinsMovable && position >= 0 && position < favorites.length - 1,
    };
  };

  return (
    <div className="clipboard-page" data-page="clipboard">
      <ClipboardPageHeader
        ref={inputRef}
        query={query}
        onQuery={setQuery}
        multiSelect={queue.multiSelect}
        onToggleMultiSelect={queue.toggleMultiSelect}
        onExport={() => void transfers.exportHistory()}
        onClear={() => void transfers.clearHistory()}
      />
      <FilterBar
        filter={filter}
        onChange={(patch) => setFilter((current) => ({ ...current, ...patch }))}
        sourceApps={sourceApps}
        tags={tags}
        onTagColor={(tag, color) => void setTagColor(tag, color)}
      />
      <RecommendationsBar
        recommendations={suggestions.recommendations}
        draftingHash={draftedRecommendation(commands.drafting)}
        onCreate={(recommendation) =>
          void commands.draftText(
            recommendation.representative_text,
            recommendationDraftKey(recommendation.cluster_hash),
          )
        }
        onDismiss={(hash) => void suggestions.dismiss(hash)}
      />
      <QueueBar
        picked={queue.multiSelect ? queue.picked.length : 0}
        left={queue.left}
        onClearPicked={queue.clearPicked}
        onStart={() => void queue.start()}
        onPasteNext={() => void queue.pasteNext()}
        onCancel={() => void queue.cancel()}
      />
      <ul className="clipboard-list" ref={listRef} onScroll={onListScroll} aria-label="Clipboard history">
        {rows.length === 0 ? (
          <li className="clipboard-empty">{query.trim() !== '' || isFiltered(filter) ? NO_MATCHES : EMPTY_HISTORY}</li>
        ) : (
          rows.map((entry) => (
            <EntryCard
              key={entry.id}
              entry={entry}
              state={stateOf(entry)}
              handlers={handlers}
              now={now}
              tagColors={colors}
            />
          ))
        )}
      </ul>
    </div>
  );
}
