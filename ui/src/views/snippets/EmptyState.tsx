import { Button } from '../../components/Button';
import type { Translator } from '../../i18n';

interface EmptyStateProps {
  t: Translator;
  libraryEmpty: boolean;
  onCreateFirst: () => void;
}

// An empty library invites the first snippet; an empty filter suggests another search.
export function EmptyState({ t, libraryEmpty, onCreateFirst }: EmptyStateProps) {
  return (
    <div className="empty-state snippets-empty">
      <div className="empty-state-icon" aria-hidden="true">
        📝
      </div>
      {libraryEmpty ? (
        <>
          <h3>{t('noSnippetsYet')}</h3>
          <p>{t('createFirstSnippet')}</p>
          <Button variant="primary" soundEffect="open_001.ogg" onClick={onCreateFirst}>
            {t('createFirstSnippetBtn')}
          </Button>
        </>
      ) : (
        <>
          <h3>{t('noResults')}</h3>
          <p>{t('tryDifferentSearch')}</p>
        </>
      )}
    </div>
  );
}
