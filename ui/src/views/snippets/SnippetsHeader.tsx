import { Button } from '../../components/Button';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { MoreMenu } from './MoreMenu';
import { SearchField } from './SearchField';
import type { ViewMode } from './types';
import type { LibraryTransfer } from './useLibraryTransfer';

interface SnippetsHeaderProps {
  t: Translator;
  visibleCount: number;
  searchText: string;
  onSearch: (text: string) => void;
  viewMode: ViewMode;
  onViewMode: (mode: ViewMode) => void;
  onNewSnippet: () => void;
  transfer: LibraryTransfer;
  onImportLegacy: () => void;
}

const VIEW_CHOICES: { mode: ViewMode; icon: string; title: string }[] = [
  { mode: 'list', icon: '☰', title: 'List View' },
  { mode: 'card', icon: '🪟', title: 'Card View' },
];

export function SnippetsHeader(props: SnippetsHeaderProps) {
  const { t, visibleCount, searchText, onSearch, viewMode, onViewMode, onNewSnippet, transfer } = props;
  return (
    <header className="content-header snippets-header">
      <h1 className="content-title snippets-title">
        {t('snippetsIcon')} <span className="snippets-count">({visibleCount})</span>
      </h1>
      <SearchField
        id="snippets-search-input"
        className="snippets-search"
        value={searchText}
        placeholder={t('searchSnippets')}
        clearLabel={t('clearSearch')}
        onChange={onSearch}
      />
      <div className="snippets-header-actions">
        <MoreMenu
          t={t}
          onImport={(format) => void transfer.importLibrary(format)}
          onImportLegacy={props.onImportLegacy}
          onExport={(format) => void transfer.exportLibrary(format)}
          onCheatSheet={() => void transfer.saveCheatSheet()}
          onDeleteAll={() => void transfer.deleteEverything()}
        />
        <div className="view-switch" role="group">
          {VIEW_CHOICES.map(({ mode, icon, title }) => (
            <button
              key={mode}
              type="button"
              title={title}
              aria-label={title}
              aria-pressed={viewMode === mode}
              className={`view-switch-button${viewMode === mode ? ' active' : ''}`}
              onClick={() => {
                playSound('click_001.ogg');
                onViewMode(mode);
              }}
            >
              {icon}
            </button>
          ))}
        </div>
        <Button variant="primary" soundEffect="open_001.ogg" onClick={onNewSnippet}>
          {t('newSnippetAdd')}
        </Button>
      </div>
    </header>
  );
}
