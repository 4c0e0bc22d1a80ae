import type { FeatureSegment } from '../crossFeature';

// One bar of the range's activity by area, with a legend.
export function CrossFeatureBar({ segments }: { segments: readonly FeatureSegment[] }) {
  const total = segments.reduce((sum, segment) => sum + segment.value, 0);
  if (total === 0) return <p className="stats-empty-line">No activity in this range</p>;
  return (
    <div className="stats-cross-feature">
      <div className="stats-cross-feature-bar">
        {segments
          .filter((segment) => segment.value > 0)
          .map((segment) => (
            <div
              key={segment.name}
              className="stats-cross-feature-segment"
              title={`${segment.name}: ${segment.value}`}
              style={{ width: `${(segment.value / total) * 100}%`, minWidth: 2, background: segment.color }}
            />
          ))}
      </div>
      <ul className="stats-legend">
        {segments.map((segment) => (
          <li key={segment.name}>
            <span className="stats-legend-dot" style={{ background: segment.color }} />
            <span className="stats-legend-name">{segment.name}</span>
            <span className="stats-legend-value">{segment.value.toLocaleString('en-US')}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
