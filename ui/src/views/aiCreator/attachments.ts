import { getFileCategory } from '../../utils/fileKinds';

// Files offered to the creator: dropped or pasted into the page, or dropped from the desktop.

export type AttachmentKind = 'image' | 'audio' | 'video' | 'file';

export interface Attachment {
  id: string;
  bytes: Uint8Array;
  name: string;
  size: number;
  type: AttachmentKind;
  fileType: string;
  path?: string;
}

export const extensionOf = (name: string): string => {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
};

const newAttachmentId = () => `att-${crypto.randomUUID()}`;

function kindOfFile(mimeType: string, extension: string): AttachmentKind {
  for (const kind of ['image', 'audio', 'video'] as const) {
    if (mimeType.startsWith(`${kind}/`)) return kind;
  }
  return getFileCategory(extension) ?? 'file';
}

export async function attachmentFromFile(file: File): Promise<Attachment> {
  const fileType = extensionOf(file.name);
  return {
    id: newAttachmentId(),
    bytes: new Uint8Array(await file.arrayBuffer()),
    name: file.name,
    size: file.size,
    type: kindOfFile(file.type, fileType),
    fileType,
  };
}

export const lastPathComponent = (path: string): string => path.split(/[\\/]/).pop() ?? path;

// A file dropped from the desktop, read through the framework; a read failure propagates so that
// the caller leaves the file out instead of saving an empty one.
export async function attachmentFromPath(path: string, readFile: (path: string) => Promise<Uint8Array>): Promise<Attachment> {
  const name = lastPathComponent(path);
  const fileType = extensionOf(name);
  const bytes = await readFile(path);
  return {
    id: newAttachmentId(),
    bytes,
    name,
    size: bytes.length,
    type: getFileCategory(fileType) ?? 'file',
    fileType,
    path,
  };
}

// The list with the offered files whose names it does not hold yet.
export function mergeAttachments(current: readonly Attachment[], offered: readonly Attachment[]): Attachment[] {
  const merged = [...current];
  for (const attachment of offered) {
    if (!merged.some((existing) => existing.name === attachment.name)) merged.push(attachment);
  }
  return merged;
}

// What the model is told about the attached files, after the text.
export function describeAttachments(attachments: readonly Attachment[]): string {
  if (attachments.length === 0) return '';
  const lines = attachments.map(
    (attachment) => `- ${attachment.name} (${attachment.type}, ${attachment.fileType || 'unknown'})`,
  );
  return `\n\nAttached files (${attachments.length}):\n${lines.join('\n')}`;
}

const SINGLE_CONTENT_TYPES: Record<AttachmentKind, string> = {
  image: 'Image',
  audio: 'Audio',
  video: 'Video',
  file: 'File',
};

export function contentTypeFor(attachments: readonly Attachment[]): string {
  if (attachments.length === 0) return 'Text';
  if (attachments.length === 1) return SINGLE_CONTENT_TYPES[attachments[0]!.type];
  return 'Custom';
}

export interface AttachmentItem {
  id: string;
  type: AttachmentKind;
  file_name: string;
  file_type: string | null;
  file_path: string | null;
  image_data: null;
  file_size: number;
  order: number;
}

export function attachmentItems(attachments: readonly Attachment[]): AttachmentItem[] {
  return attachments.map((attachment, order) => ({
    id: attachment.id,
    type: attachment.type,
    file_name: attachment.name,
    file_type: attachment.fileType || null,
    file_path: attachment.path ?? null,
    image_data: null,
    file_size: attachment.size,
    order,
  }));
}

export const ATTACHMENT_ICONS: Record<AttachmentKind, string> = {
  image: '🖼️',
  audio: '🎵',
  video: '🎬',
  file: '📎',
};
