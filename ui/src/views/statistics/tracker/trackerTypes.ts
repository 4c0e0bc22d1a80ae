// The answers of the activity commands, as the tracker panel reads them.

export interface TopContext {
  kind: 'domain' | 'file_title' | 'app' | string;
  label: string;
  count: number;
}

export interface InputDensityPoint {
  timestamp: string;
  inputEvents: number;
  durationSeconds: number;
  isDeepWork: boolean;
}

export interface ActivityPageData {
  dashboard: {
    topContexts: TopContext[];
    inputDensityTimeline: InputDensityPoint[];
    contextSwitchCount: number;
  };
  journal: {
    date: string;
    truthScore: number;
    dominantState: string;
    claims: { id: string; text: string }[];
  };
  evidence: unknown[];
}

export interface ActivityRuntimeStatus {
  userEnabled: boolean;
  captureRunning: boolean;
  queueProcessorRunning: boolean;
  inferenceRunning: boolean;
  disabledReason: string | null;
}

export interface PinnedContext {
  id: string;
  kind: string;
  label: string;
  cumulativeCount: number;
  pinnedAt: string;
}

export interface NotificationRule {
  id: string;
  ruleType: string;
  threshold: number;
  enabled: boolean;
  createdAt: string;
}

export interface PendingScreenshot {
  hash: string;
  timestamp: string;
}

export type PauseMode = 'pause_15_minutes' | 'pause_1_hour' | 'pause_until_tomorrow';
