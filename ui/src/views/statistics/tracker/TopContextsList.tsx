import { Button } from '../../../components/Button';
import { contextKindLabel, isPinned } from './trackerFigures';
import type { PinnedContext, TopContext } from './trackerTypes';

interface TopContextsListProps {
  title: string;
  contexts: TopContext[];
  pins: PinnedContext[];
  onPin: (context: TopContext) => void;
  onHide: (context: TopContext) => void;
}

// The day's most frequent sites, files and applications, each with its pin and its hide action.
export function TopContextsList({ title, contexts, pins, onPin, onHide }: TopContextsListProps) {
  const largest = Math.max(1, ...contexts.map((context) => context.count));
  return (
    <div className="activity-card activity-contexts">
      <h3 className="activity-card-title">{title}</h3>
      {contexts.length === 0 ? (
        <p className="activity-empty">No contexts recorded for this day.</p>
      ) : (
        <ul className="activity-context-list">
          {contexts.map((context) => {
            const pinned = isPinned(context, pins);
            return (
              <li key={`${context.kind}:${context.label}`} className="activity-context-row" data-label={context.label}>
                <span className={`activity-kind activity-kind-${context.kind}`}>{contextKindLabel(context.kind)}</span>
                <span className="activity-context-label" title={context.label}>
                  {context.label}
                </span>
                <span className="activity-context-bar" aria-hidden="true">
                  <span style={{ width: `${Math.max(4, (context.count / largest) * 100)}%` }} />
                </span>
                <span className="activity-context-count">{context.count}</span>
                <Button size="sm" variant="ghost" disabled={pinned} onClick={() => onPin(context)} aria-label={`Pin ${context.label}`}>
                  {pinned ? '📌 Pinned' : '📌 Pin'}
                </Button>
                <Button size="sm" variant="danger-ghost" onClick={() => onHide(context)} aria-label={`Hide ${context.label}`}>
                  Hide
                </Button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
