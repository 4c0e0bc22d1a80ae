import type { ActivityRuntimeStatus, InputDensityPoint, PauseMode, TopContext } from './trackerTypes';

// Where the switch stands, as the panel presents it.
export type TrackingState = 'running' | 'paused' | 'off' | 'needs-consent' | 'no-key' | 'stopped';

export function trackingState(status: ActivityRuntimeStatus | null): TrackingState {
  if (!status) return 'off';
  if (status.captureRunning) return 'running';
  switch (status.disabledReason) {
    case 'paused':
      return 'paused';
    case 'missing_consent':
      return 'needs-consent';
    case 'activity_key_missing':
      return 'no-key';
    case 'not_enabled':
    case 'disabled_by_user':
    case null:
      return 'off';
    default:
      // The worker stopped by itself (its reason is shown beside the switch).
      return status.userEnabled ? 'stopped' : 'off';
  }
}

export const PAUSE_CHOICES: readonly { mode: PauseMode; label: string }[] = [
  { mode: 'pause_15_minutes', label: 'Pause 15 min' },
  { mode: 'pause_1_hour', label: 'Pause 1 hour' },
  { mode: 'pause_until_tomorrow', label: 'Pause until tomorrow' },
];

export const CONTEXT_KIND_LABELS: Record<string, string> = {
  domain: 'Website',
  file_title: 'File',
  app: 'App',
};

export const contextKindLabel = (kind: string) => CONTEXT_KIND_LABELS[kind] ?? kind;

// One hour of the local day in the density matrix.
export interface DensityHour {
  hour: number;
  inputEvents: number;
  deepWorkSeconds: number;
  activeSeconds: number;
  // 0 for an hour without input, else 1–4 by its share of the busiest hour.
  level: 0 | 1 | 2 | 3 | 4;
}

// The day's samples gathered into its 24 local hours (the page's zone decides the hour of each
// sample); levels follow the busiest hour so that a quiet day still shows its shape.
export function densityHours(points: readonly InputDensityPoint[], hourOf: (timestamp: string) => number = localHour): DensityHour[] {
  const hours: DensityHour[] = Array.from({ length: 24 }, (_, hour) => ({
    hour,
    inputEvents: 0,
    deepWorkSeconds: 0,
    activeSeconds: 0,
    level: 0,
  }));
  for (const point of points) {
    const slot = hours[hourOf(point.timestamp)];
    if (!slot) continue;
    slot.inputEvents += point.inputEvents;
    slot.activeSeconds += point.durationSeconds;
    if (point.isDeepWork) slot.deepWorkSeconds += point.durationSeconds;
  }
  const busiest = Math.max(0, ...hours.map((slot) => slot.inputEvents));
  for (const slot of hours) slot.level = densityLevel(slot.inputEvents, busiest);
  return hours;
}

export function densityLevel(inputEvents: number, busiest: number): DensityHour['level'] {
  if (inputEvents <= 0 || busiest <= 0) return 0;
  const ratio = inputEvents / busiest;
  if (ratio <= 0.25) return 1;
  if (ratio <= 0.5) return 2;
  if (ratio <= 0.75) return 3;
  return 4;
}

export function localHour(timestamp: string): number {
  const time = new Date(timestamp);
  return Number.isNaN(time.getTime()) ? -1 : time.getHours();
}

// The local calendar date as the page data command takes it.
export function isoDate(date: Date): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export function shiftIsoDate(day: string, days: number): string {
  const [year = NaN, month = NaN, date = NaN] = day.split('-').map(Number);
  return isoDate(new Date(year, month - 1, date + days));
}

export function deepWorkMinutes(points: readonly InputDensityPoint[]): number {
  const seconds = points.reduce((sum, point) => sum + (point.isDeepWork ? point.durationSeconds : 0), 0);
  return Math.round(seconds / 60);
}

export const isPinned = (context: TopContext, pins: readonly { kind: string; label: string }[]) =>
  pins.some((pin) => pin.kind === context.kind && pin.label === context.label);

// A rule's threshold as the list shows it.
export function ruleLine(ruleType: string, threshold: number): string {
  const choice = RULE_CHOICES.find((rule) => rule.type === ruleType);
  return choice ? `${choice.label}: ${threshold} ${choice.unit}` : `${ruleType}: ${threshold}`;
}

export const RULE_CHOICES: readonly { type: string; label: string; unit: string }[] = [
  { type: 'focus_break', label: 'Break reminder after focus', unit: 'min' },
  { type: 'context_switch_limit', label: 'Context switches per hour', unit: 'switches' },
  { type: 'distraction_limit', label: 'Time on distracting sites', unit: 'min' },
];
