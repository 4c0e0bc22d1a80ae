import type { SectionProps } from '../types';
import { CrashReportRows } from './diagnostics/CrashReportRows';
import { LogRows } from './diagnostics/LogRows';
import { SnapshotRows } from './diagnostics/SnapshotRows';
import './sections.css';

// Crash reports, the application log and the installation snapshot.
export default function SystemDiagnosticsSection({ t, language }: SectionProps) {
  return (
    <>
      <CrashReportRows t={t} language={language} />
      <LogRows language={language} />
      <SnapshotRows language={language} />
    </>
  );
}
