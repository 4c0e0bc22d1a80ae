// A backup as the program lists it.
export interface BackupInfo {
  filename: string;
  created_at: string;
  snippet_count: number;
  group_count: number;
  size_bytes: number;
  has_attachments: boolean;
}

const isBackupInfo = (item: unknown): item is BackupInfo =>
  typeof item === 'object' && item !== null && typeof (item as BackupInfo).filename === 'string';

// The listed backups; anything else reads as none.
export const readBackupList = (answer: unknown): readonly BackupInfo[] =>
  Array.isArray(answer) ? answer.filter(isBackupInfo) : [];

// Below 1 KB in bytes, otherwise in kilobytes with one decimal (megabytes too).
export function formatBackupSize(bytes: number): string {
  return bytes < 1024 ? `${bytes} B` : `${(bytes / 1024).toFixed(1)} KB`;
}

// "1 group", "2 groups".
export function counted(count: number, noun: string): string {
  return `${count} ${noun}${count === 1 ? '' : 's'}`;
}
