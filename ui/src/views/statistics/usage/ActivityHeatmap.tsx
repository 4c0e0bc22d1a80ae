import { useMemo } from 'react';
import type { Language } from '../../../i18n';
import { heatmapColumns } from '../activityHeatmap';
import type { PageText } from '../labels';
import type { DayCount } from '../statisticsTypes';

const LEVEL_OPACITY = [0, 0.3, 0.6, 0.8, 1] as const;

export function ActivityHeatmap({ text, language, pairs }: { text: PageText; language: Language; pairs: readonly DayCount[] }) {
  const columns = useMemo(() => heatmapColumns(pairs, new Date()), [pairs]);
  const month = new Intl.DateTimeFormat(language === 'id' ? 'id-ID' : 'en-US', { month: 'short' });
  return (
    <div className="stats-section stats-heatmap">
      <h2 className="stats-section-title">📅 {text('activityHeatmap', 'Activity Heatmap')}</h2>
      <div className="stats-heatmap-scroll">
        <div className="stats-heatmap-grid">
          {columns.map((column, index) => (
            <div key={index} className="stats-heatmap-column">
              <span className="stats-heatmap-month">{column.monthLabel ? month.format(column.monthLabel) : ''}</span>
              {column.cells.map((cell, row) =>
                cell ? (
                  <span
                    key={row}
                    className={`stats-heat-cell level-${cell.level}`}
                    data-date={cell.date}
                    data-level={cell.level}
                    title={`${cell.date}: ${cell.count} triggers`}
                    aria-label={`${cell.count} triggers on ${cell.date}`}
                    style={cell.level > 0 ? { opacity: LEVEL_OPACITY[cell.level] } : undefined}
                  />
                ) : (
                  <span key={row} className="stats-heat-cell empty" aria-hidden="true" />
                ),
              )}
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
