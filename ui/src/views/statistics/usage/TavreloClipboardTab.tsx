import { useMemo, useState } from 'react';
import type { Language } from '../../../i18n';
import { playSound } from '../../../services/sound';
import { coffeeBreaks, durationText, peakHourText, thousands } from '../formatting';
import type { PageText } from '../labels';
import type { AnalyticsBreakdown } from '../statisticsTypes';
import type { StatisticsState } from '../useStatisticsState';
import { weeklyLayout } from '../weeklyBars';
import { FeatureCards } from '../widgets/FeatureCards';
import { CardGrid, StatCard } from '../widgets/StatCard';
import { ActivityHeatmap } from './ActivityHeatmap';
import { UsageLists } from './UsageLists';
import { WeeklyActivityChart } from './WeeklyActivityChart';

const SPEED_TIERS = [56, 37, 25] as const;
const INITIAL_TIER = 37;

interface TavreloClipboardTabProps {
  text: PageText;
  language: Language;
  state: StatisticsState;
  breakdown: AnalyticsBreakdown | null;
  onOpenSnippet: (uuid: string) => void;
}

export function TavreloClipboardTab({ text, language, state, breakdown, onOpenSnippet }: TavreloClipboardTabProps) {
  const [tier, setTier] = useState<number>(INITIAL_TIER);
  const layout = useMemo(() => weeklyLayout(state.weekdayCounts, new Date()), [state.weekdayCounts]);
  const breaks = coffeeBreaks(state.charsSaved, tier);
  return (
    <div className="stats-usage">
      <FeatureCards breakdown={breakdown} features={['tavrelo', 'clipboard']} />
      <CardGrid columns={4}>
        <StatCard label={text('totalTriggered', 'Total Triggered')} value={thousands(state.totalTriggers)} icon="⚡" />
        <StatCard label={text('charsSaved', 'Chars Saved')} value={thousands(state.charsSaved)} icon="⌨️" />
        <StatCard
          label={text('timeSaved', 'Time Saved')}
          value={durationText(state.charsSaved, tier)}
          icon="⏱️"
          subtitle={`(That's roughly ${breaks} coffee breaks! ☕)`}
        />
        <StatCard label={text('peakHour', 'Peak Hour')} value={peakHourText(state.peakHour)} icon="🕐" />
      </CardGrid>
      <div className="stats-tiers">
        {SPEED_TIERS.map((wpm) => (
          <button
            key={wpm}
            type="button"
            aria-pressed={wpm === tier}
            className={`stats-range${wpm === tier ? ' active' : ''}`}
            onClick={() => {
              playSound('click_001.ogg');
              setTier(wpm);
            }}
          >
            {`${wpm} WPM`}
          </button>
        ))}
        <span className="stats-tier-caption">{text('timeSavedAt', 'Time Saved at {0} WPM', tier)}</span>
      </div>
      <ActivityHeatmap text={text} language={language} pairs={state.heatmap} />
      <WeeklyActivityChart text={text} layout={layout} />
      <UsageLists
        text={text}
        hasUsage={state.totalTriggers > 0}
        recent={state.recentActivity}
        top={state.topSnippets}
        onOpenSnippet={onOpenSnippet}
      />
    </div>
  );
}
