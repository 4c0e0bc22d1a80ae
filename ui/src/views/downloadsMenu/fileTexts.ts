// How a downloaded file is described in its row: its age, its type and the path form a copy
// falls back to.

const SECOND_MS = 1000;

// "12s ago", "5m ago", "3h ago", "2d ago": whole units, rounded down; a time in the future is
// "0s ago".
export function formatAge(modifiedMs: number, nowMs: number): string {
  const seconds = Math.floor((nowMs - modifiedMs) / SECOND_MS);
  if (seconds < 60) return `${Math.max(seconds, 0)}s ago`;
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(hours / 24)}d ago`;
}

// The lower-cased text after the name's last dot; undefined without a dot or after a final dot.
export function fileExtension(filename: string): string | undefined {
  const dot = filename.lastIndexOf('.');
  if (dot < 0 || dot === filename.length - 1) return undefined;
  return filename.slice(dot + 1).toLowerCase();
}

export function fileTypeTooltip(extension: string | undefined): string {
  return extension === undefined ? 'File' : `${extension.toUpperCase()} File`;
}

const LONG_PATH_PREFIX = '\\\\?\\';

// The path in double quotes with backslash separators, as the program's own copy writes it; used
// when that copy fails.
export function quotedPath(path: string): string {
  let text = path.trim();
  if (text.startsWith('"')) text = text.slice(1);
  if (text.endsWith('"')) text = text.slice(0, -1);
  if (text.startsWith(LONG_PATH_PREFIX)) text = text.slice(LONG_PATH_PREFIX.length);
  return `"${text.replaceAll('/', '\\')}"`;
}

// The file's local date, shown under its name when it lies directly in the folder.
export function localDate(modifiedMs: number): string {
  return new Date(modifiedMs).toLocaleDateString();
}
