import { useMemo, useState } from 'react';
import type { ReferencesPageProps } from '../frame/pageProps';
import { LineIcon } from './lineIcons';
import { ReferenceCard } from './ReferenceCard';
import { REFERENCE_GROUPS, searchReferences } from './referenceLinks';
import { ShortcutsCard } from './ShortcutsCard';
import '../../styles/references.css';

// A directory of the maker's pages and contact channels, with a search over the links. It sends
// no command and stores nothing; a link opens in the default browser.
export default function ReferencesPage({ t, ollamaOnline }: ReferencesPageProps) {
  const [searchText, setSearchText] = useState('');
  const groups = useMemo(() => searchReferences(REFERENCE_GROUPS, searchText, t), [searchText, t]);

  return (
    <div className="references-page" data-page="references">
      <header className="ref-header">
        <h1 className="ref-title">
          <LineIcon name="library" size={24} />
          {t('references')}
        </h1>
        <p className="ref-description">{t('referencesDesc')}</p>
        <p className="ref-browser-note">
          <LineIcon name="info" size={14} />
          {t('refOpenInBrowser')}
        </p>
      </header>

      <div className="ref-search">
        <LineIcon name="search" size={16} className="ref-search-icon" />
        <input
          id="ref-search-input"
          type="search"
          className="input"
          value={searchText}
          placeholder={t('refSearchPlaceholder')}
          aria-label={t('refSearchPlaceholder')}
          onChange={(event) => setSearchText(event.target.value)}
        />
      </div>

      <section
        className={ollamaOnline ? 'ref-status-card' : 'ref-status-card ref-status-degraded'}
        aria-label={t('refStatusTitle')}
      >
        <span className="ref-status-dot" aria-hidden="true" />
        <span className="ref-status-text">
          <span className="ref-status-title">{t('refStatusTitle')}</span>
          <span className="ref-status-detail">{t(ollamaOnline ? 'refStatusOperational' : 'refStatusModelOffline')}</span>
        </span>
        <span className="ref-status-badge">
          {ollamaOnline && <LineIcon name="check" size={14} />}
          {t(ollamaOnline ? 'refStatusBadgeOperational' : 'refStatusBadgeDegraded')}
        </span>
      </section>

      {groups.length > 0 ? (
        <div className="ref-grid">
          {groups.map((group) => (
            <ReferenceCard key={group.titleKey} group={group} t={t} />
          ))}
        </div>
      ) : (
        <p className="ref-no-results">{t('noResults')}</p>
      )}

      {searchText === '' && <ShortcutsCard t={t} />}
    </div>
  );
}
