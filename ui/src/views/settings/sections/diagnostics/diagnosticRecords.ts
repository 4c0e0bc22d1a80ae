import type { SectionText } from '../sectionTexts';

// What the program reports about the installation.
export interface SystemDiagnosticInfo {
  app_version: string;
  os_info: string;
  arch: string;
  log_dir: string;
  total_log_files: number;
  total_log_bytes: number;
  available_log_files: string[];
  db_size_bytes: number;
  db_healthy: boolean;
  snippets_count: number;
  clipboard_count: number;
  embeddings_ready: boolean;
  ollama_status: string;
}

// The crash report that would be sent next.
export interface CrashReportPreview {
  app_version: string;
  timestamp: string;
  message: string;
  location: string;
}

export const LOG_LEVELS = ['ERROR', 'WARN', 'INFO', 'DEBUG', 'TRACE', 'ALL'] as const;
// The log manager starts at this level and offers no way to read it back.
export const INITIAL_LOG_LEVEL = 'INFO';

const UNITS = ['B', 'KB', 'MB', 'GB', 'TB'];

export function formatBytes(bytes: number): string {
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return unit === 0 ? `${value} B` : `${Number(value.toFixed(1))} ${UNITS[unit]}`;
}

// The snapshot as label and value rows, in the order of the record.
export function snapshotRows(info: SystemDiagnosticInfo, text: SectionText): { label: string; value: string }[] {
  const health = text(info.db_healthy ? 'diagDatabaseHealthy' : 'diagDatabaseDamaged');
  const index = text(info.embeddings_ready ? 'diagEmbeddingsReady' : 'diagEmbeddingsNotReady');
  return [
    { label: text('diagAppVersion'), value: info.app_version },
    { label: text('diagSystem'), value: `${info.os_info} (${info.arch})` },
    { label: text('diagLogFolder'), value: info.log_dir },
    { label: text('diagLogFiles'), value: `${info.total_log_files} (${formatBytes(info.total_log_bytes)})` },
    { label: text('diagDatabase'), value: `${formatBytes(info.db_size_bytes)}, ${health}` },
    { label: text('diagSnippets'), value: String(info.snippets_count) },
    { label: text('diagClipboard'), value: String(info.clipboard_count) },
    { label: text('diagEmbeddings'), value: index },
    { label: text('diagModelServer'), value: info.ollama_status },
  ];
}
