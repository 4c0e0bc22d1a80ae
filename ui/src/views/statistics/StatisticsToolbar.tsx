import type { PageText } from './labels';
import { RANGES, TABS, type TabKey } from './ranges';
import type { StatsRange } from './statisticsTypes';

interface StatisticsToolbarProps {
  text: PageText;
  tab: TabKey;
  range: StatsRange;
  onTab: (tab: TabKey) => void;
  onRange: (range: StatsRange) => void;
}

export function StatisticsToolbar({ text, tab, range, onTab, onRange }: StatisticsToolbarProps) {
  return (
    <div className="stats-toolbar">
      <div className="stats-tabs" role="tablist">
        {TABS.map((entry) => (
          <button
            key={entry.key}
            type="button"
            role="tab"
            aria-selected={entry.key === tab}
            className={`stats-tab${entry.key === tab ? ' active' : ''}`}
            onClick={() => onTab(entry.key)}
          >
            {entry.labelKey ? text(entry.labelKey, entry.text) : entry.text}
          </button>
        ))}
      </div>
      <div className="stats-ranges" role="group" aria-label="Time range">
        {RANGES.map((entry) => (
          <button
            key={entry.key}
            type="button"
            aria-pressed={entry.key === range}
            className={`stats-range${entry.key === range ? ' active' : ''}`}
            onClick={() => onRange(entry.key)}
          >
            {entry.button}
          </button>
        ))}
      </div>
    </div>
  );
}
