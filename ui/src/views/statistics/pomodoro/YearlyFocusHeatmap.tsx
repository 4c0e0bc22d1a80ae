import type { PomodoroStatistics } from '../../../services/pomodoro/pomodoroLog';
import { minutesText } from '../formatting';
import { yearOfFocus } from './pomodoroInsights';

interface YearlyFocusHeatmapProps {
  stats: PomodoroStatistics;
  year: number;
  onYear: (year: number) => void;
}

export function YearlyFocusHeatmap({ stats, year, onYear }: YearlyFocusHeatmapProps) {
  const { columns, total, activeDays } = yearOfFocus(stats, year);
  return (
    <section className="stats-section stats-year-heatmap">
      <header className="stats-section-header">
        <h2 className="stats-section-title">{`Yearly Focus Activity (${year})`}</h2>
        <div className="stats-year-nav">
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onYear(year - 1)}>
            Previous Year
          </button>
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onYear(year + 1)}>
            Next Year
          </button>
        </div>
      </header>
      <div className="stats-heatmap-scroll">
        <div className="stats-heatmap-grid">
          {columns.map((column) => (
            <div key={column[0]!.date} className="stats-heatmap-column">
              {column.map((cell) => (
                <span
                  key={cell.date}
                  className={`stats-heat-cell focus-level-${cell.level}${cell.inYear ? '' : ' other-year'}`}
                  data-date={cell.date}
                  data-level={cell.level}
                  title={cell.minutes > 0 ? `${cell.date}: ${cell.minutes} min focus` : `${cell.date}: No focus recorded`}
                />
              ))}
            </div>
          ))}
        </div>
      </div>
      <div className="stats-year-footer">
        <span>{`Yearly Total: ${minutesText(total)}`}</span>
        <span>{`Active Days: ${activeDays}`}</span>
        <span className="stats-heat-legend">
          Less
          {[0, 1, 2, 3, 4].map((level) => (
            <span key={level} className={`stats-heat-cell focus-level-${level}`} />
          ))}
          More
        </span>
      </div>
    </section>
  );
}
