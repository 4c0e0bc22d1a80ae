import { desktopKind } from '../../../bridge/identity';
import type { SystemRamStatus } from './useMemoryStatus';

// A one-decimal figure in its shortest form: 16 → "16", 7.5 → "7.5".
export const shortNumber = (value: number) => String(Math.round(value * 10) / 10);

export const MEMORY_FALLBACK_HINT = 'View live memory telemetry and inspect background processes in Windows Task Manager';
export const LINUX_MEMORY_FALLBACK_HINT = 'View live memory telemetry and inspect background processes in the System Monitor';

const fallbackHint = () => (desktopKind() === 'linux' ? LINUX_MEMORY_FALLBACK_HINT : MEMORY_FALLBACK_HINT);

// "System RAM: 63.2% (10.1 GB / 16 GB used)" with the percentage in bold, or the fixed hint
// while no usable status is held.
export function MemoryLine({ status }: { status: SystemRamStatus | null }) {
  if (!status || !(status.total_gb > 0)) return <>{fallbackHint()}</>;
  return (
    <>
      System RAM: <b>{shortNumber(status.percentage)}%</b> ({shortNumber(status.used_gb)} GB /{' '}
      {shortNumber(status.total_gb)} GB used)
    </>
  );
}
