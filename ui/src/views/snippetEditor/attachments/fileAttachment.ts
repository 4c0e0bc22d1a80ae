import {
  formatFileSize,
  formatFileSizeLimit,
  getFileCategory,
  getMaxFileSize,
  getMimeType,
} from '../../../utils/fileKinds';
import { lastPathComponent } from '../../aiCreator/attachments';
import type { AttachmentItem, ContentType } from '../types';

// A file added to the editor's attachment list: its entry, and the bytes the save stores under
// the entry's id and file name.

export const MAX_ATTACHMENTS = 10;
export const MAX_ATTACHMENTS_MESSAGE = 'Maximum attachments reached';

export interface AddedFile {
  item: AttachmentItem;
  // The name the save stores the bytes under.
  pendingKey: string;
  bytes: Uint8Array;
}

export type FileAdmission = { ok: true; added: AddedFile } | { ok: false; message: string };

// The extension in lower case; a name without a dot stands for its own extension ("README").
export function extensionOfName(name: string): string {
  return name.slice(name.lastIndexOf('.') + 1).toLowerCase();
}

export function tooLargeMessage(size: number, contentType: ContentType): string | null {
  if (size <= getMaxFileSize(contentType)) return null;
  return `File too large: ${formatFileSize(size)} (max ${formatFileSizeLimit(contentType)})`;
}

// A multiple of 3, so that the chunks' texts join without padding between them; small enough for
// one String.fromCharCode call.
const BASE64_CHUNK = 8190;

type EncodableBytes = Uint8Array & { toBase64?: () => string };

// The browser's own encoder where it has one: a 10 MiB image takes a fraction of the time.
export function base64Of(bytes: Uint8Array): string {
  const native = (bytes as EncodableBytes).toBase64;
  if (typeof native === 'function') return native.call(bytes);
  const parts: string[] = [];
  for (let start = 0; start < bytes.length; start += BASE64_CHUNK) {
    parts.push(btoa(String.fromCharCode(...bytes.subarray(start, start + BASE64_CHUNK))));
  }
  return parts.join('');
}

export function imageDataUrl(extension: string, bytes: Uint8Array): string {
  return `data:${getMimeType(extension) ?? `image/${extension}`};base64,${base64Of(bytes)}`;
}

export function admitFile(path: string, bytes: Uint8Array, contentType: ContentType, order: number): FileAdmission {
  const refusal = tooLargeMessage(bytes.length, contentType);
  if (refusal) return { ok: false, message: refusal };
  const fileName = lastPathComponent(path) || 'file';
  const extension = extensionOfName(fileName);
  const type = getFileCategory(extension) ?? 'file';
  const id = `att-${crypto.randomUUID()}`;
  return {
    ok: true,
    added: {
      item: {
        id,
        type,
        file_name: fileName,
        file_type: extension === '' ? null : extension,
        file_path: null,
        image_data: type === 'image' ? imageDataUrl(extension, bytes) : null,
        file_size: bytes.length,
        order,
      },
      pendingKey: `${id}_${fileName}`,
      bytes,
    },
  };
}
