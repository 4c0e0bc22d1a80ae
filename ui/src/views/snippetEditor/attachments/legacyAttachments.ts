import type { AttachmentItem, AttachmentType, SnippetDraft } from '../types';

// The attachment list of a stored snippet: its attachment JSON when that holds entries, else one
// entry made from the single-file fields that snippets carried before attachment lists existed.

function storedList(attachments: unknown): AttachmentItem[] | null {
  if (typeof attachments !== 'string') return null;
  try {
    const parsed: unknown = JSON.parse(attachments);
    return Array.isArray(parsed) && parsed.length > 0 ? (parsed as AttachmentItem[]) : null;
  } catch {
    return null;
  }
}

const LEGACY_FILE_TYPES: Readonly<Record<string, AttachmentType>> = {
  Audio: 'audio',
  AudioWithText: 'audio',
  Video: 'video',
  VideoWithText: 'video',
  Image: 'image',
};

const present = (value: unknown): value is string => typeof value === 'string' && value !== '';

function legacyFileEntry(record: SnippetDraft): AttachmentItem {
  const path = present(record.file_path) ? record.file_path : 'file';
  const contentType = typeof record.content_type === 'string' ? record.content_type : '';
  const fileName = path.split(/[/\\]/).pop() || 'file';
  // Without a dot the whole path stands for the extension, as the stored form always had it.
  const fileType = present(record.file_type) ? record.file_type : path.slice(path.lastIndexOf('.') + 1);
  return {
    id: 'legacy-file',
    type: LEGACY_FILE_TYPES[contentType] ?? 'file',
    file_name: fileName,
    file_type: fileType,
    file_path: path,
    image_data: null,
    file_size: null,
    order: 0,
  };
}

export function attachmentsOfRecord(record: SnippetDraft): AttachmentItem[] {
  const stored = storedList(record.attachments);
  if (stored) return stored;
  if (present(record.image_data)) {
    return [
      {
        id: 'legacy-img',
        type: 'image',
        file_name: 'image.png',
        file_type: 'png',
        file_path: null,
        image_data: record.image_data,
        file_size: null,
        order: 0,
      },
    ];
  }
  if (present(record.file_path) || present(record.file_data)) return [legacyFileEntry(record)];
  return [];
}
