import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../../bridge';
import { activityErrorText, meansNoActivityYet } from '../../../utils/activityErrors';
import type {
  ActivityPageData,
  ActivityRuntimeStatus,
  NotificationRule,
  PendingScreenshot,
  PinnedContext,
} from './trackerTypes';

// A value read from a command, or the command's own error text.
export type Loaded<T> = { kind: 'loading' } | { kind: 'error'; message: string } | { kind: 'loaded'; value: T };

export interface TrackerData {
  status: Loaded<ActivityRuntimeStatus>;
  page: Loaded<ActivityPageData>;
  pins: Loaded<PinnedContext[]>;
  rules: Loaded<NotificationRule[]>;
  screenshots: Loaded<PendingScreenshot[]>;
}

const LOADING: TrackerData = {
  status: { kind: 'loading' },
  page: { kind: 'loading' },
  pins: { kind: 'loading' },
  rules: { kind: 'loading' },
  screenshots: { kind: 'loading' },
};

const settled = <T>(outcome: PromiseSettledResult<T>): Loaded<T> =>
  outcome.status === 'fulfilled'
    ? { kind: 'loaded', value: outcome.value }
    : { kind: 'error', message: activityErrorText(outcome.reason) };

// Before tracking was ever turned on there is no activity database: its lists are empty, not failed.
const settledList = <T>(outcome: PromiseSettledResult<T[]>): Loaded<T[]> =>
  outcome.status === 'rejected' && meansNoActivityYet(outcome.reason) ? { kind: 'loaded', value: [] } : settled(outcome);

// Everything the panel shows for `day`, read together and again after every change the panel makes.
// `showStatus` puts the state a switch command answered with on screen at once: the full read
// after it waits for the day's figures, which take a while from a large activity database.
export function useTrackerData(day: string): {
  data: TrackerData;
  reload: () => void;
  showStatus: (status: ActivityRuntimeStatus) => void;
} {
  const [data, setData] = useState<TrackerData>(LOADING);
  const [generation, setGeneration] = useState(0);
  const reload = useCallback(() => setGeneration((value) => value + 1), []);
  const showStatus = useCallback(
    (status: ActivityRuntimeStatus) => setData((shown) => ({ ...shown, status: { kind: 'loaded', value: status } })),
    [],
  );

  useEffect(() => {
    let current = true;
    void Promise.allSettled([
      invoke<ActivityRuntimeStatus>('get_activity_runtime_status'),
      invoke<ActivityPageData>('get_activity_page_data', { dateString: day }),
      invoke<PinnedContext[]>('get_pinned_contexts'),
      invoke<NotificationRule[]>('get_activity_notification_rules'),
      invoke<PendingScreenshot[]>('get_pending_screenshots'),
    ]).then(([status, page, pins, rules, screenshots]) => {
      if (!current) return;
      setData({
        status: settled(status),
        page: settled(page),
        pins: settledList(pins),
        rules: settledList(rules),
        screenshots: settledList(screenshots),
      });
    });
    return () => {
      current = false;
    };
  }, [day, generation]);

  return { data, reload, showStatus };
}
