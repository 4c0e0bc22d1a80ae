import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { useProgramEvent } from '../../services/useProgramEvent';
import { reportError } from '../../utils/apiError';
import { handleClipboardKey } from './clipboardKeys';
import { ClipboardRowItem } from './ClipboardRowItem';
import { ClipboardIcon, NumberedListIcon } from './icons';
import { queueLabel, withoutExe } from './labels';
import { toggleQueued } from './queueSelection';
import type { ClipboardRow } from './types';
import { useClipboardActions, type ActionFeedback, type ClipboardAction } from './useClipboardActions';
import { useClipboardPages } from './useClipboardPages';
import { useBlurredItems } from '../magicMenu/useBlurredSnippets';
import { useDebouncedSearch } from '../magicMenu/useDebouncedSearch';
import { useFocusRefresh } from '../magicMenu/useFocusRefresh';
import { useListSelection } from '../magicMenu/useListSelection';
import { copyText } from '../../services/clipboard';
import { forgetPointer } from '../../utils/pointerMoves';

export const CLIPBOARD_UPDATED_EVENT = 'clipboard-updated';
export const SEARCH_MODE_EVENT = 'search-mode-activated';
const INPUT_FOCUS_DELAY_MS = 60;
const SEARCH_MODE_FOCUS_DELAY_MS = 80;

const logOnly = (context: string) => (error: unknown) => console.error(`[ClipboardHistory] ${context}:`, error);

const ACTION_CONTEXTS: Record<ClipboardAction, string> = {
  copy: 'Copy clipboard entry',
  favorite: 'Toggle favorite',
  send: 'Send to Telegram',
};
// The menu's row actions report to the console only.
const MENU_FEEDBACK: ActionFeedback = {
  missingImage: 'Could not retrieve image data',
  onError: (action, error) => logOnly(ACTION_CONTEXTS[action])(error),
};

function hideMenu(): void {
  invoke('hide_clipboard_menu').catch(logOnly('Hide clipboard menu'));
}

// The picker over the clipboard history, shown over the application the user works in.
export default function ClipboardMagicMenu() {
  const { showToast } = useToast();
  const [query, setQuery] = useState('');
  const [appName, setAppName] = useState<string | null>(null);
  const [telegramPaired, setTelegramPaired] = useState(false);
  const [multiSelect, setMultiSelect] = useState(false);
  const [queued, setQueued] = useState<number[]>([]);
  const [now, setNow] = useState(() => Date.now());
  const listRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const queryRef = useRef(query);
  queryRef.current = query;

  const reportLoadError = useCallback(
    (error: unknown) => reportError(error, showToast, 'Load clipboard history'),
    [showToast],
  );
  const pages = useClipboardPages(reportLoadError, listRef);
  const { rows, loadFirstPage, loadMore } = pages;
  const logBlurError = useCallback((error: unknown, context: string) => logOnly(context)(error), []);
  const blur = useBlurredItems('clipboard', logBlurError);
  const reloadBlur = blur.reload;
  const actions = useClipboardActions(pages.setRows, MENU_FEEDBACK);
  const { selectedIndex, selectedRow, setSelected, moveSelection, onListScroll } = useListSelection(
    rows,
    loadMore,
    (row: ClipboardRow) => `clipboard-item-${row.id}`,
  );

  const focusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const focusInputLater = useCallback((delay: number) => {
    if (focusTimer.current !== null) clearTimeout(focusTimer.current);
    focusTimer.current = setTimeout(() => inputRef.current?.focus(), delay);
  }, []);
  useEffect(
    () => () => {
      if (focusTimer.current !== null) clearTimeout(focusTimer.current);
    },
    [],
  );

  const refresh = useCallback(() => {
    invoke<string | null>('get_active_app_context')
      .then((name) => setAppName(typeof name === 'string' ? withoutExe(name) : null))
      .catch(logOnly('Load active app context'));
    setQuery('');
    setSelected(0);
    forgetPointer();
    setNow(Date.now());
    void loadFirstPage('');
    invoke<string | null>('get_preference', { key: 'telegram_bot_token' })
      .then((token) => setTelegramPaired(typeof token === 'string' && token !== ''))
      .catch(logOnly('Load Telegram pairing'));
    void reloadBlur();
    focusInputLater(INPUT_FOCUS_DELAY_MS);
  }, [focusInputLater, loadFirstPage, reloadBlur]);
  useFocusRefresh(refresh);

  useDebouncedSearch(query, (text) => {
    // A refresh clears the query and loads its rows itself; the search need not load them again.
    if (text === pages.requestedQuery()) return;
    setSelected(0);
    void loadFirstPage(text);
  });

  useProgramEvent(CLIPBOARD_UPDATED_EVENT, () => {
    setSelected(0);
    setNow(Date.now());
    void loadFirstPage(queryRef.current);
  });
  useProgramEvent(SEARCH_MODE_EVENT, () => focusInputLater(SEARCH_MODE_FOCUS_DELAY_MS));

  const close = () => {
    setQuery('');
    hideMenu();
  };

  const insert = (row: ClipboardRow) => {
    setQuery('');
    playSound('confirmation_001.ogg');
    invoke('insert_clipboard_entry', { id: row.id }).catch(logOnly('Insert clipboard entry'));
  };

  const toggleInQueue = (row: ClipboardRow) => setQueued((current) => toggleQueued(current, row.id));

  const toggleMultiSelect = () => {
    if (multiSelect) setQueued([]);
    setMultiSelect(!multiSelect);
  };

  const startQueue = async () => {
    hideMenu();
    if (queued.length > 0) {
      playSound('confirmation_001.ogg');
      try {
        await invoke('set_paste_queue', { itemIds: queued });
      } catch (error) {
        // The selection and the mode stay for another try.
        logOnly('Set paste queue')(error);
        return;
      }
      setQueued([]);
      invoke('paste_next_in_queue').catch((error: unknown) => reportError(error, showToast, 'Start paste queue'));
    }
    setMultiSelect(false);
  };

  const copySelectedAndClose = () => {
    if (selectedRow) {
      invoke('copy_clipboard_entry', { id: selectedRow.id }).catch((error: unknown) =>
        reportError(error, showToast, 'Copy clipboard entry'),
      );
    }
    close();
  };

  const writeTransformed = useCallback(
    (text: string) => {
      copyText(text).catch((error: unknown) => reportError(error, showToast, 'Copy clipboard item'));
    },
    [showToast],
  );

  const queuedSet = new Set(queued);
  return (
    <div
      className="magic-menu-root"
      data-view="ClipboardMagicMenu"
      onKeyDown={(event) =>
        handleClipboardKey(event, {
          multiSelect,
          queueEmpty: queued.length === 0,
          hasSelection: selectedRow !== undefined,
          toggleMultiSelect,
          toggleSelectedQueued: () => selectedRow && toggleInQueue(selectedRow),
          startQueue: () => void startQueue(),
          copySelectedAndClose,
          close,
          moveSelection,
          insertSelected: () => selectedRow && insert(selectedRow),
        })
      }
    >
      <div className="magic-menu-window">
        <div className="magic-menu-search">
          <span className="magic-menu-search-icon">
            <ClipboardIcon size={20} />
          </span>
          <input
            ref={inputRef}
            id="clipboard-menu-search-input"
            className="magic-menu-input"
            type="text"
            placeholder="Search clipboard history…"
            autoComplete="off"
            spellCheck={false}
            autoFocus
            value={query}
            onChange={(event) => setQuery(event.target.value)}
          />
          {appName !== null && (
            <span className="magic-menu-ctx" title="Active application">
              {appName}
            </span>
          )}
          <button
            type="button"
            className={multiSelect ? 'magic-action-btn clipboard-multiselect-btn active' : 'magic-action-btn'}
            title={multiSelect ? 'Exit multi-select (Ctrl+Q)' : 'Multi-select paste queue (Ctrl+Q)'}
            onClick={() => {
              playSound('click_001.ogg');
              toggleMultiSelect();
            }}
          >
            <NumberedListIcon size={16} />
          </button>
        </div>
        {multiSelect && queued.length > 0 && (
          <div className="magic-menu-queue-bar">
            <span>{queueLabel(queued.length)}</span>
            <button type="button" onClick={() => setQueued([])}>
              Clear
            </button>
            <button type="button" className="primary" onClick={() => void startQueue()}>
              Start Queue
            </button>
          </div>
        )}
        <div className="magic-menu-results" role="listbox" ref={listRef} onScroll={onListScroll}>
          {rows.length === 0 ? (
            <div className="magic-menu-empty">{query ? 'No matches.' : 'Clipboard history is empty.'}</div>
          ) : (
            rows.map((row, index) => (
              <ClipboardRowItem
                key={row.id}
                row={row}
                index={index}
                now={now}
                selected={index === selectedIndex}
                multiSelect={multiSelect}
                queued={queuedSet.has(row.id)}
                blurred={blur.isBlurred(String(row.id))}
                copied={actions.copiedId === row.id}
                sent={actions.sentId === row.id}
                telegramPaired={telegramPaired}
                onSelect={setSelected}
                onPress={multiSelect ? toggleInQueue : insert}
                onCopy={actions.copy}
                onToggleFavorite={actions.toggleFavorite}
                onSend={actions.send}
                onTransformed={writeTransformed}
              />
            ))
          )}
        </div>
        <div className="magic-menu-footer">
          <span>↑↓ Navigate</span>
          <span>⏎ Insert</span>
          <span>{multiSelect ? 'Ctrl+Q Exit multi-select' : 'Ctrl+Q Queue mode'}</span>
          <span>Esc Close</span>
        </div>
      </div>
    </div>
  );
}
