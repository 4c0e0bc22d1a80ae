import { ageText, percentText } from '../formatting';
import type { PageText } from '../labels';
import type { RecentActivityItem, TopSnippet } from '../statisticsTypes';
import { Bar } from '../widgets/Bar';

interface UsageListsProps {
  text: PageText;
  hasUsage: boolean;
  recent: readonly RecentActivityItem[];
  top: readonly TopSnippet[];
  onOpenSnippet: (uuid: string) => void;
}

// Recent expansions and the week's most used snippets; a row opens its snippet in the editor.
export function UsageLists({ text, hasUsage, recent, top, onOpenSnippet }: UsageListsProps) {
  const noUsage = <p className="stats-empty-line">{text('noUsageData', 'No usage data yet. Trigger some snippets to see your stats!')}</p>;
  const now = Date.now();
  const editTitle = text('editSnippet', 'Edit Snippet');
  return (
    <div className="stats-lists">
      <section className="stats-section stats-recent">
        <h2 className="stats-section-title">{text('recentActivity', 'Recent Activity')}</h2>
        {!hasUsage ? (
          noUsage
        ) : recent.length === 0 ? (
          <p className="stats-empty-line">{text('noRecentActivity', 'No recent activity.')}</p>
        ) : (
          <ul className="stats-rows">
            {recent.map((item, index) => (
              <li key={`${item.uuid}-${item.triggered_at}-${index}`}>
                <button type="button" className="stats-row" title={editTitle} onClick={() => onOpenSnippet(item.uuid)}>
                  <span aria-hidden="true">⚡</span>
                  <span className="stats-keyword">{item.keyword}</span>
                  <span className="stats-row-name">{item.name || text('unnamedSnippet', 'Unnamed Snippet')}</span>
                  <span className="stats-row-age" title={new Date(item.triggered_at).toLocaleString()}>
                    {ageText(text, item.triggered_at, now)}
                  </span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>
      <section className="stats-section stats-top">
        <h2 className="stats-section-title">{text('topSnippetsWeek', 'Top Snippets (Last 7 Days)')}</h2>
        {!hasUsage || top.length === 0 ? (
          noUsage
        ) : (
          <ul className="stats-rows">
            {top.map((snippet) => (
              <li key={snippet.uuid}>
                <button type="button" className="stats-row" title={editTitle} onClick={() => onOpenSnippet(snippet.uuid)}>
                  <span className="stats-keyword">{snippet.keyword}</span>
                  <span className="stats-row-name">{snippet.name || '—'}</span>
                  <span className="stats-row-count">{`${snippet.trigger_count}x`}</span>
                  <span className="stats-row-share">
                    <Bar percent={snippet.percentage} />
                  </span>
                  <span className="stats-row-percent">{percentText(snippet.percentage)}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
