import { invokePlugin } from './invoke';

// The framework's updater and process restart.

export interface AvailableUpdate {
  version: string;
  currentVersion?: string;
  body?: string;
}

// The update on offer, or null when the installed version is the latest.
export function checkForUpdate(): Promise<AvailableUpdate | null> {
  return invokePlugin<AvailableUpdate | null>('updater', 'check');
}

export function downloadAndInstallUpdate(): Promise<void> {
  return invokePlugin<void>('updater', 'download_and_install');
}

export function relaunch(): Promise<void> {
  return invokePlugin<void>('process', 'restart');
}
