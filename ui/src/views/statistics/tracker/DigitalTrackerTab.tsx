import type { Language } from '../../../i18n';
import { rangeLabel } from '../ranges';
import type { AnalyticsBreakdown, StatsRange } from '../statisticsTypes';
import { FeatureCards } from '../widgets/FeatureCards';
import { Section } from '../widgets/Section';
import { DigitalTrackerPanel } from './DigitalTrackerPanel';

interface DigitalTrackerTabProps {
  language: Language;
  breakdown: AnalyticsBreakdown | null;
  range: StatsRange;
}

export function DigitalTrackerTab({ language, breakdown, range }: DigitalTrackerTabProps) {
  return (
    <div className="stats-tracker">
      <Section kicker="Selected range" title="Digital Tracker & Journal" aside={rangeLabel(range)}>
        <FeatureCards breakdown={breakdown} features={['activity_tracker', 'journal']} />
      </Section>
      <Section kicker="Selected day" title="Daily tracker detail">
        <DigitalTrackerPanel lang={language} />
      </Section>
    </div>
  );
}
