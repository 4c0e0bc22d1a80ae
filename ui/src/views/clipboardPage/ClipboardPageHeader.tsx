import { forwardRef } from 'react';
import { playSound } from '../../services/sound';
import { NumberedListIcon } from '../clipboardMenu/icons';
import { SEARCH_PLACEHOLDER } from './pageTexts';

interface Props {
  query: string;
  onQuery: (query: string) => void;
  multiSelect: boolean;
  onToggleMultiSelect: () => void;
  onExport: () => void;
  onClear: () => void;
}

const clicking = (action: () => void) => () => {
  playSound('click_001.ogg');
  action();
};

// The title, the page's tools and its search field (the main window's Ctrl+F target).
export const ClipboardPageHeader = forwardRef<HTMLInputElement, Props>(function ClipboardPageHeader(props, inputRef) {
  const { query, onQuery, multiSelect } = props;
  return (
    <header className="clipboard-page-header">
      <div className="clipboard-page-titlebar">
        <h1 className="clipboard-page-title">📋 Clipboard</h1>
        <div className="clipboard-page-tools">
          <button
            type="button"
            className={multiSelect ? 'btn btn-primary btn-sm' : 'btn btn-secondary btn-sm'}
            aria-pressed={multiSelect}
            title={multiSelect ? 'Exit multi-select' : 'Pick entries for the paste queue'}
            onClick={clicking(props.onToggleMultiSelect)}
          >
            <NumberedListIcon size={14} /> Queue
          </button>
          <button type="button" className="btn btn-secondary btn-sm" onClick={clicking(props.onExport)}>
            Export
          </button>
          <button type="button" className="btn btn-danger btn-sm" onClick={clicking(props.onClear)}>
            Clear All
          </button>
        </div>
      </div>
      <div className="clipboard-search">
        <span className="clipboard-search-icon" aria-hidden="true">
          🔍
        </span>
        <input
          ref={inputRef}
          id="clipboard-search-input"
          className="input"
          type="text"
          aria-label="Search clipboard history"
          placeholder={SEARCH_PLACEHOLDER}
          autoComplete="off"
          spellCheck={false}
          value={query}
          onChange={(event) => onQuery(event.target.value)}
        />
      </div>
    </header>
  );
});
