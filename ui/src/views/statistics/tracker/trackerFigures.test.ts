// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { densityHours, densityLevel, isoDate, shiftIsoDate, trackingState, type TrackingState } from './trackerFigures';
import type { ActivityRuntimeStatus, InputDensityPoint } from './trackerTypes';

const status = (userEnabled: boolean, captureRunning: boolean, disabledReason: string | null): ActivityRuntimeStatus => ({
  userEnabled,
  captureRunning,
  queueProcessorRunning: captureRunning,
  inferenceRunning: captureRunning,
  disabledReason,
});

describe('trackingState', () => {
  it.each<[string, ActivityRuntimeStatus | null, TrackingState]>([
    ['no answer yet', null, 'off'],
    ['running', status(true, true, null), 'running'],
    ['never enabled', status(false, false, 'not_enabled'), 'off'],
    ['switched off', status(false, false, 'disabled_by_user'), 'off'],
    ['paused', status(true, false, 'paused'), 'paused'],
    ['consent refused', status(false, false, 'missing_consent'), 'needs-consent'],
    ['key refused by the store', status(false, false, 'activity_key_missing'), 'no-key'],
    ['worker stopped on its own', status(true, false, 'ACTIVITY_KEY_MISSING'), 'stopped'],
    ['an old stop reason while off', status(false, false, 'FAILED_TO_OPEN_ACTIVITY_DB'), 'off'],
  ])('%s', (_name, given, expected) => {
    expect(trackingState(given)).toBe(expected);
  });
});

describe('densityHours', () => {
  const point = (hour: number, inputEvents: number, isDeepWork = false, durationSeconds = 60): InputDensityPoint => ({
    timestamp: `2026-03-10T${String(hour).padStart(2, '0')}:15:00+00:00`,
    inputEvents,
    durationSeconds,
    isDeepWork,
  });
  const utcHour = (timestamp: string) => new Date(timestamp).getUTCHours();

  it('gathers the samples of each hour and levels the hours by the busiest one', () => {
    const hours = densityHours([point(9, 30, true), point(9, 70, true, 30), point(10, 25), point(13, 60), point(23, 1)], utcHour);
    expect(hours).toHaveLength(24);
    expect(hours[9]).toEqual({ hour: 9, inputEvents: 100, deepWorkSeconds: 90, activeSeconds: 90, level: 4 });
    expect(hours.map((slot) => slot.level).filter((level) => level > 0)).toEqual([4, 1, 3, 1]);
    expect(hours[10]?.deepWorkSeconds).toBe(0);
    expect(hours[0]).toEqual({ hour: 0, inputEvents: 0, deepWorkSeconds: 0, activeSeconds: 0, level: 0 });
  });

  it('skips samples whose time cannot be read, and a day without input has no level', () => {
    const hours = densityHours([{ ...point(9, 10), timestamp: 'not a time' }, point(11, 0)]);
    expect(hours.every((slot) => slot.level === 0)).toBe(true);
    expect(hours.reduce((sum, slot) => sum + slot.inputEvents, 0)).toBe(0);
  });

  it.each([
    [0, 100, 0],
    [1, 100, 1],
    [25, 100, 1],
    [26, 100, 2],
    [50, 100, 2],
    [75, 100, 3],
    [76, 100, 4],
    [5, 0, 0],
  ])('%i of a busiest %i is level %i', (events, busiest, level) => {
    expect(densityLevel(events, busiest)).toBe(level);
  });
});

describe('days', () => {
  it('moves across month and year ends in the local calendar', () => {
    expect(shiftIsoDate('2026-03-01', -1)).toBe('2026-02-28');
    expect(shiftIsoDate('2024-02-28', 1)).toBe('2024-02-29');
    expect(shiftIsoDate('2026-12-31', 1)).toBe('2027-01-01');
    expect(isoDate(new Date(2026, 0, 5, 23, 59))).toBe('2026-01-05');
  });
});
