import { useEffect, useMemo, useRef, useState } from 'react';
import { getCurrentWindow, invoke, listen, type UnlistenFn } from '../../bridge';
import type { Language } from '../../i18n';
import { useToast } from '../../services/toast';
import { handleDownloadKey } from './downloadKeys';
import { DownloadRow, rowElementId } from './DownloadRow';
import { pageText } from './pageTexts';
import { DOWNLOADS_UPDATED_EVENT } from './types';
import { useDownloadActions } from './useDownloadActions';
import { useDownloadList } from './useDownloadList';
import './downloadsMenu.css';
import { useDebouncedSearch } from '../magicMenu/useDebouncedSearch';
import { useFocusRefresh } from '../magicMenu/useFocusRefresh';
import { SearchIcon } from '../settings/icons';

const FOOTER_TEXTS = ['↑↓ Navigate', '⏎ Insert', 'Ctrl+Shift+C Copy', 'Ctrl+O Open', 'Esc Close'];

function hideWindow(): void {
  getCurrentWindow()
    .hide()
    .catch((error: unknown) => console.error('Failed to hide the downloads menu:', error));
}

// The picker over the newest files of the downloads folder: insert one into the application in
// front, copy its quoted path, or show it in the file manager.
export default function DownloadsMagicMenu() {
  const { showToast } = useToast();
  const [language, setLanguage] = useState<Language>('en');
  const [search, setSearch] = useState('');
  const searchRef = useRef(search);
  searchRef.current = search;
  const inputRef = useRef<HTMLInputElement>(null);
  const list = useDownloadList();
  const { files, fetch, setSelected } = list;
  const actions = useDownloadActions(showToast);
  const text = pageText(language);
  const selectedIndex = Math.min(list.selected, files.length - 1);
  const selectedFile = files[selectedIndex];

  useEffect(() => {
    invoke<string | null>('get_preference', { key: 'language' }).then(
      (stored) => setLanguage(stored === 'id' ? 'id' : 'en'),
      (error: unknown) => console.error('Failed to read the language:', error),
    );
  }, []);

  // Each showing walks the folder afresh.
  useFocusRefresh(() => {
    inputRef.current?.focus();
    inputRef.current?.select();
    void fetch(searchRef.current, true);
  });
  useDebouncedSearch(search, (query) => void fetch(query, false));

  useEffect(() => {
    let active = true;
    let unlisten: UnlistenFn | null = null;
    listen(DOWNLOADS_UPDATED_EVENT, () => void fetch(searchRef.current, false)).then(
      (stop) => (active ? (unlisten = stop) : stop()),
      (error: unknown) => console.error('Failed to listen for download changes:', error),
    );
    return () => {
      active = false;
      unlisten?.();
    };
  }, [fetch]);

  const keyState = useRef({ files, selectedIndex, actions });
  keyState.current = { files, selectedIndex, actions };
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { files: shown, selectedIndex: index, actions: act } = keyState.current;
      const path = () => shown[index]?.absolute_path ?? '';
      handleDownloadKey(event, shown.length > 0, {
        close: hideWindow,
        move: (step) => setSelected((index + step + shown.length) % shown.length),
        insert: () => void act.insert(path()),
        copyPath: () => void act.copyPath(path()),
        copyFile: () => void act.copyFile(path()),
        openLocation: () => void act.openLocation(path()),
      });
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [setSelected]);

  useEffect(() => {
    if (selectedIndex < 0) return;
    document.getElementById(rowElementId(selectedIndex))?.scrollIntoView?.({ block: 'nearest' });
  }, [selectedIndex, files]);

  const emptyText = list.error !== null ? text('unableToRead') + list.error : search !== '' ? text('noMatch') : text('emptyFolder');
  // Ages count from when the rows arrived, so moving the selection redraws only two rows.
  const nowMs = useMemo(() => Date.now(), [files]);
  return (
    <div className="magic-menu-root" data-view="DownloadsMagicMenu">
      <div className="magic-menu-window">
        <div className="magic-menu-search">
          <SearchIcon size={20} className="magic-menu-search-icon" />
          <input
            ref={inputRef}
            id="downloads-search-input"
            className="magic-menu-input"
            type="text"
            placeholder={text('searchPlaceholder')}
            autoComplete="off"
            autoCorrect="off"
            autoCapitalize="off"
            spellCheck={false}
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
        <div className="magic-menu-results" role="listbox">
          {files.length === 0 && !list.loading && <div className="magic-menu-empty">{emptyText}</div>}
          {files.map((file, index) => (
            <DownloadRow
              key={file.absolute_path}
              file={file}
              index={index}
              selected={file === selectedFile}
              nowMs={nowMs}
              onSelect={setSelected}
              onInsert={actions.insert}
              onCopyFile={actions.copyFile}
              onOpenLocation={actions.openLocation}
            />
          ))}
        </div>
        <div className="magic-menu-footer">
          {FOOTER_TEXTS.map((hint) => (
            <span key={hint}>{hint}</span>
          ))}
        </div>
      </div>
    </div>
  );
}
