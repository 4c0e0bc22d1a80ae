import { Button } from '../../components/Button';
import type { Translator } from '../../i18n';
import { SearchIcon } from './icons';

export const SETTINGS_SEARCH_ID = 'settings-search-input';

interface SettingsHeaderProps {
  t: Translator;
  searchText: string;
  onSearch: (text: string) => void;
  onSave: () => void;
  saving: boolean;
}

// The title, the search field (Ctrl+F finds it by its id) and the Save button.
export function SettingsHeader({ t, searchText, onSearch, onSave, saving }: SettingsHeaderProps) {
  return (
    <header className="content-header settings-header">
      <h1 className="content-title settings-title">⚙️ {t('settings')}</h1>
      <div className="settings-header-actions">
        <div className="settings-search">
          <SearchIcon size={16} className="settings-search-icon" />
          <input
            id={SETTINGS_SEARCH_ID}
            type="text"
            className="input"
            value={searchText}
            placeholder={t('searchSettings')}
            onChange={(event) => onSearch(event.target.value)}
          />
        </div>
        <Button variant="primary" soundEffect="" onClick={onSave} disabled={saving} data-testid="settings-save">
          💾 {t('saveSettings')}
        </Button>
      </div>
    </header>
  );
}
