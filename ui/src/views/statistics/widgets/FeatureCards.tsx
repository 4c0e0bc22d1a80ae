import { featureCard } from '../featureSummary';
import type { AnalyticsBreakdown } from '../statisticsTypes';
import { CardGrid, StatCard } from './StatCard';

// The summary cards of a few features in the selected range, up to three in a row.
export function FeatureCards({ breakdown, features }: { breakdown: AnalyticsBreakdown | null; features: readonly string[] }) {
  const cards = features.map((feature) => featureCard(breakdown, feature));
  return (
    <CardGrid columns={Math.min(3, cards.length)}>
      {cards.map((card) => (
        <div key={card.feature} data-feature={card.feature} className="stats-feature-card">
          <StatCard label={card.label} value={card.value.toLocaleString('en-US')} subtitle={card.subtitle} />
        </div>
      ))}
    </CardGrid>
  );
}
