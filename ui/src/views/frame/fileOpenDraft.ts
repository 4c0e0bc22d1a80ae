import { getFileCategory } from '../../utils/fileKinds';
import type { SnippetRecord } from './frameState';

// The editor draft for files handed to the program by a second instance ("Open with").

const fileName = (path: string) => path.slice(Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/')) + 1) || 'file';

function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

const CONTENT_TYPES = { image: 'Image', audio: 'Audio', video: 'Video' } as const;

// The kind of the file by the text after the path's last ".".
const categoryOf = (path: string) => getFileCategory(extensionOf(path));

function singleFileDraft(path: string): SnippetRecord {
  const name = fileName(path);
  const category = categoryOf(path);
  return {
    name,
    file_path: path,
    file_type: extensionOf(name),
    content_type: category ? CONTENT_TYPES[category] : 'File',
  };
}

function attachment(path: string, index: number, nowMs: number) {
  const name = fileName(path);
  return {
    id: `open-with-${nowMs}-${index}`,
    type: categoryOf(path) ?? 'file',
    file_name: name,
    file_type: extensionOf(name),
    file_path: path,
    image_data: null,
    file_size: null,
    order: index,
  };
}

// None for an empty or missing list.
export function draftForOpenedFiles(paths: unknown, nowMs: number): SnippetRecord | null {
  if (!Array.isArray(paths)) return null;
  const files = paths.filter((path): path is string => typeof path === 'string');
  if (files.length === 0) return null;
  if (files.length === 1) return singleFileDraft(files[0]!);
  return {
    content_type: 'Custom',
    name: `${files.length} files`,
    attachments: JSON.stringify(files.map((path, index) => attachment(path, index, nowMs))),
  };
}
