import type { ReactNode } from 'react';
import { actionMixes, aiFeatureRows } from '../aiFigures';
import { chartLibrary } from '../charts';
import type { AnalyticsBreakdown } from '../statisticsTypes';
import { Bar } from '../widgets/Bar';

const TOOLTIP_STYLE = { background: 'var(--bg-elevated)', border: '1px solid var(--border-subtle)' };
const OUTCOMES = [
  { key: 'successful', name: 'Successful', color: 'var(--accent-success)' },
  { key: 'failed', name: 'Failed', color: 'var(--accent-error)' },
  { key: 'empty', name: 'Empty results', color: 'var(--accent-warning)' },
  { key: 'other', name: 'Other', color: 'var(--color-p4)' },
] as const;

function Panel({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="stats-section stats-ai-panel">
      <h2 className="stats-section-title">{title}</h2>
      {children}
    </section>
  );
}

// Activity, outcome quality, average duration and action mix of the three AI features.
export function AiCharts({ breakdown }: { breakdown: AnalyticsBreakdown | null }) {
  const charts = chartLibrary.useModule(true);
  const rows = aiFeatureRows(breakdown);
  const outcomes = rows.some((row) => row.other > 0) ? OUTCOMES : OUTCOMES.slice(0, 3);
  const chart = (content: (library: NonNullable<typeof charts>) => ReactNode) =>
    charts ? (
      <charts.ResponsiveContainer width="100%" height={200}>
        {content(charts) as never}
      </charts.ResponsiveContainer>
    ) : (
      <div className="stats-chart-loading">
        <span className="spinner" aria-hidden="true" />
      </div>
    );
  const axes = (library: NonNullable<typeof charts>) => [
    <library.CartesianGrid key="grid" strokeDasharray="3 3" stroke="var(--border-subtle)" vertical={false} />,
    <library.XAxis key="x" dataKey="name" stroke="var(--text-tertiary)" tickLine={false} />,
    <library.YAxis key="y" allowDecimals={false} stroke="var(--text-tertiary)" tickLine={false} />,
  ];

  return (
    <div className="stats-ai-grid">
      <Panel title="Feature Activity">
        {chart((library) => (
          <library.BarChart data={rows}>
            {axes(library)}
            <library.Tooltip contentStyle={TOOLTIP_STYLE} />
            <library.Bar dataKey="events" name="Events" fill="var(--accent-ai)" radius={[4, 4, 0, 0]} isAnimationActive={false} />
          </library.BarChart>
        ))}
      </Panel>
      <Panel title="Outcome Quality">
        {chart((library) => (
          <library.BarChart data={rows}>
            {axes(library)}
            <library.Tooltip contentStyle={TOOLTIP_STYLE} />
            <library.Legend />
            {outcomes.map((outcome) => (
              <library.Bar key={outcome.key} dataKey={outcome.key} name={outcome.name} stackId="outcome" fill={outcome.color} isAnimationActive={false} />
            ))}
          </library.BarChart>
        ))}
      </Panel>
      <Panel title="Average Duration">
        {chart((library) => (
          <library.BarChart data={rows}>
            {axes(library)}
            <library.Tooltip contentStyle={TOOLTIP_STYLE} formatter={(value) => [` ${String(value)} ms average`, '']} separator="" />
            <library.Bar
              dataKey="averageDurationMs"
              name="Average duration (ms)"
              fill="var(--accent-info)"
              radius={[4, 4, 0, 0]}
              isAnimationActive={false}
            />
          </library.BarChart>
        ))}
      </Panel>
      <Panel title="Action Mix">
        <div className="stats-action-mix">
          {actionMixes(breakdown).map((mix) => (
            <div key={mix.feature} className="stats-action-mix-feature" data-feature={mix.feature}>
              <div className="stats-action-mix-head">
                <span>{mix.name}</span>
                <span>{mix.total}</span>
              </div>
              {mix.actions.length === 0 ? (
                <p className="stats-empty-line">No actions recorded</p>
              ) : (
                mix.actions.map((entry) => (
                  <div key={entry.action} className="stats-action-mix-row">
                    <span className="stats-action-mix-label">{entry.label}</span>
                    <span className="stats-action-mix-count">{entry.count}</span>
                    <Bar percent={entry.widthPercent} color="var(--accent-ai)" />
                  </div>
                ))
              )}
            </div>
          ))}
        </div>
      </Panel>
    </div>
  );
}
