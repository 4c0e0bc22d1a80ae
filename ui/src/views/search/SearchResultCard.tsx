import type { ResultView } from './searchResultView';

interface SearchResultCardProps {
  position: number;
  view: ResultView;
  blurred: boolean;
  hidden: boolean;
  onOpen: () => void;
  onToggleBlur: () => void;
}

export function SearchResultCard({ position, view, blurred, hidden, onOpen, onToggleBlur }: SearchResultCardProps) {
  return (
    <li className="search-result-card" data-uuid={view.uuid} onClick={onOpen}>
      <span className="search-result-position">{position}</span>
      <div className="search-result-body">
        <div className="search-result-heading">
          {view.keyword && (
            <span className="search-result-keyword" title={view.keyword}>
              {view.keyword}
            </span>
          )}
          <span className="search-result-name">{view.name}</span>
          {view.aiGenerated && <span className="search-result-ai">🤖 AI</span>}
        </div>
        <p className={`search-result-preview${hidden ? ' blurred' : ''}`}>{view.preview}</p>
      </div>
      <div className="search-result-side">
        {view.relevance && (
          <div className="search-result-relevance">
            <span className="search-result-relevance-label">Relevance</span>
            <span className={`search-result-score${view.relevance.strong ? ' strong' : ''}`}>
              {view.relevance.percent}
            </span>
          </div>
        )}
        <div className="search-result-actions">
          <button
            type="button"
            className="btn btn-icon search-result-blur"
            title={blurred ? 'Unblur content' : 'Blur content (hide for screen-share)'}
            onClick={(event) => {
              event.stopPropagation();
              onToggleBlur();
            }}
          >
            {blurred ? '🔒' : '👁️'}
          </button>
          <button
            type="button"
            className="btn btn-secondary search-result-edit"
            onClick={(event) => {
              event.stopPropagation();
              onOpen();
            }}
          >
            ✏️ Edit
          </button>
        </div>
      </div>
    </li>
  );
}
