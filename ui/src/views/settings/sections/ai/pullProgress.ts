// What a download shows for one progress object of the model server's pull stream.

export interface DownloadProgress {
  status: string;
  percentage: number;
  completedBytes: number;
  totalBytes: number;
}

const MEBIBYTE = 1024 * 1024;

// The server's own wording, in the page's language; looked up in lower case, first match wins.
const STATUS_TEXTS: readonly (readonly [marker: string, text: string])[] = [
  ['verifying', 'Memverifikasi integritas model (SHA256)...'],
  ['writing manifest', 'Menulis manifes model...'],
  ['pulling manifest', 'Mengambil manifes model...'],
  ['success', 'Pengunduhan selesai (100%)'],
];

const isCount = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

function statusText(status: unknown, translate: boolean): string {
  if (typeof status !== 'string' || status === '') return 'Mengunduh...';
  if (!translate) return status;
  const lower = status.toLowerCase();
  return STATUS_TEXTS.find(([marker]) => lower.includes(marker))?.[1] ?? status;
}

// `translate` is off for the stream the page reads itself, which shows the server's words.
export function toDownloadProgress(payload: unknown, translate = true): DownloadProgress {
  const fields = (payload !== null && typeof payload === 'object' ? payload : {}) as Record<string, unknown>;
  const { total, completed } = fields;
  if (isCount(total) && isCount(completed) && total > 0) {
    const percentage = Math.min(100, Math.round((completed / total) * 100));
    const status = `${percentage}% (${Math.round(completed / MEBIBYTE)}/${Math.round(total / MEBIBYTE)} MB)`;
    return { status, percentage, completedBytes: completed, totalBytes: total };
  }
  return { status: statusText(fields.status, translate), percentage: 0, completedBytes: 0, totalBytes: 0 };
}

// The progress bar's figure: the first number followed by a percent sign in a status text.
export function percentageIn(status: string): number | null {
  const match = /(\d+(?:\.\d+)?)%/.exec(status);
  return match ? Number(match[1]) : null;
}
