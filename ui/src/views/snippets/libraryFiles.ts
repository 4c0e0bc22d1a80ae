import { dialog } from '../../bridge';

// The files the library is imported from and exported to, picked or named by the user in the
// program's dialogs; the program then reads or writes only those.

export interface FileKind {
  name: string;
  extension: string;
}

export const JSON_FILE: FileKind = { name: 'JSON', extension: 'json' };
export const CSV_FILE: FileKind = { name: 'CSV', extension: 'csv' };
export const HTML_FILE: FileKind = { name: 'HTML', extension: 'html' };

const filtersFor = (kind: FileKind) => [{ name: kind.name, extensions: [kind.extension] }];

// The one picked file, or null when the user cancelled; any file without a kind.
export async function pickFile(kind?: FileKind): Promise<string | null> {
  const picked = await dialog.open({ multiple: false, ...(kind ? { filters: filtersFor(kind) } : {}) });
  if (Array.isArray(picked)) return picked[0] ?? null;
  return picked;
}

export function pickSaveTarget(kind: FileKind, defaultPath: string): Promise<string | null> {
  return dialog.save({ filters: filtersFor(kind), defaultPath });
}
