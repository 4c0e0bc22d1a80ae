import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import type { AnalyticsBreakdown, StatsRange } from './statisticsTypes';

// The analytics breakdown of the selected range, loaded on mount and on every range change.
// A failure keeps the previous breakdown; an answer for a range no longer selected is dropped.
export function useBreakdown(range: StatsRange): AnalyticsBreakdown | null {
  const [breakdown, setBreakdown] = useState<AnalyticsBreakdown | null>(null);
  const latest = useRef(0);
  useEffect(() => {
    const request = ++latest.current;
    invoke<AnalyticsBreakdown>('get_statistics_breakdown', { range }).then(
      (loaded) => {
        if (request === latest.current) setBreakdown(loaded);
      },
      (error: unknown) => console.error('Failed to fetch breakdown:', error),
    );
  }, [range]);
  return breakdown;
}
