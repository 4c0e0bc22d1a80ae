import { chartLibrary } from '../charts';
import { WEEKDAY_KEYS, WEEKDAY_NAMES } from '../calendarDays';
import type { PageText } from '../labels';
import type { WeeklyLayout } from '../weeklyBars';

export function WeeklyActivityChart({ text, layout }: { text: PageText; layout: WeeklyLayout }) {
  const charts = chartLibrary.useModule(true);
  const dayName = (weekday: number) => text(WEEKDAY_KEYS[weekday]!, WEEKDAY_NAMES[weekday]!);
  const data = layout.bars.map((bar) => ({ day: dayName(bar.weekday), date: bar.date, count: bar.count }));
  const peak = layout.peak;
  return (
    <div className="stats-section stats-weekly">
      <h2 className="stats-section-title">
        {text('weeklyActivity', 'Weekly Activity')}
        {peak && (
          <span className="stats-peak-badge">{`${text('peakDay', 'Peak Day')}: ${dayName(peak.weekday)} (${peak.count})`}</span>
        )}
      </h2>
      <div className="stats-weekly-chart" data-counts={data.map((bar) => bar.count).join(',')}>
        {charts ? (
          <charts.ResponsiveContainer width="100%" height={200}>
            <charts.BarChart data={data} margin={{ top: 8, right: 8, bottom: 0, left: -20 }}>
              <charts.CartesianGrid strokeDasharray="3 3" stroke="var(--border-subtle)" vertical={false} />
              <charts.XAxis dataKey="day" stroke="var(--text-tertiary)" tickLine={false} />
              <charts.YAxis allowDecimals={false} domain={[0, 'auto']} stroke="var(--text-tertiary)" tickLine={false} />
              <charts.Tooltip
                cursor={{ fill: 'var(--bg-card-hover)' }}
                contentStyle={{ background: 'var(--bg-elevated)', border: '1px solid var(--border-subtle)' }}
                formatter={(value) => [` ${String(value)} triggers`, '']}
                separator=""
              />
              <charts.Bar dataKey="count" fill="var(--accent-primary)" radius={[4, 4, 0, 0]} isAnimationActive={false} />
            </charts.BarChart>
          </charts.ResponsiveContainer>
        ) : (
          <div className="stats-chart-loading">{text('loadingChart', 'Loading Chart...')}</div>
        )}
      </div>
    </div>
  );
}
