import { AI_FEATURES } from '../aiFigures';
import { thousands } from '../formatting';
import type { PageText } from '../labels';
import type { AnalyticsBreakdown } from '../statisticsTypes';
import type { StatisticsState } from '../useStatisticsState';
import { FeatureCards } from '../widgets/FeatureCards';
import { CardGrid, StatCard } from '../widgets/StatCard';
import { AiCharts } from './AiCharts';

interface AiSearchTabProps {
  text: PageText;
  state: StatisticsState;
  breakdown: AnalyticsBreakdown | null;
}

export function AiSearchTab({ text, state, breakdown }: AiSearchTabProps) {
  const counts = state.contentCounts;
  return (
    <div className="stats-ai">
      <FeatureCards breakdown={breakdown} features={AI_FEATURES} />
      {counts && (
        <CardGrid>
          <StatCard label={text('totalSnippets', 'Total Snippets')} value={thousands(counts.snippets)} />
          <StatCard label={text('totalGroups', 'Total Groups')} value={thousands(counts.groups)} />
          <StatCard label={text('clipboardItems', 'Clipboard Items')} value={thousands(counts.clipboard)} />
          <StatCard label={text('aiInteractions', 'AI Interactions')} value={thousands(counts.chat)} />
          <StatCard label={text('aiEmbedded', 'AI Embedded')} value={`${thousands(state.embedded)}/${thousands(counts.snippets)}`} />
          <StatCard label={text('aiGenerated', 'AI Generated')} value={thousands(state.aiGenerated)} />
        </CardGrid>
      )}
      <AiCharts breakdown={breakdown} />
    </div>
  );
}
