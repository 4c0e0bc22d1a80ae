import { readFile } from '../../bridge';
import { getMimeType } from '../../utils/fileKinds';
import { extensionOf, kindOfFile, kindOfPath, type AttachmentKind, type ChatAttachment } from './chatMessage';

// Turning a picked, pasted or dropped file into the chat page's one pending attachment.

export const FILE_PROCESS_FAILED = 'Failed to process file.';
export const DISK_READ_FAILED = 'Failed to read file from disk.';

function dataUrl(bytes: Uint8Array, mimeType: string): string {
  let binary = '';
  const chunk = 0x8000;
  for (let start = 0; start < bytes.length; start += chunk) {
    binary += String.fromCharCode(...bytes.subarray(start, start + chunk));
  }
  return `data:${mimeType || 'application/octet-stream'};base64,${btoa(binary)}`;
}

function objectUrl(bytes: Uint8Array, mimeType: string): string | undefined {
  if (typeof URL.createObjectURL !== 'function') return undefined;
  return URL.createObjectURL(new Blob([bytes as BlobPart], { type: mimeType }));
}

function attachmentOf(kind: AttachmentKind, name: string, mimeType: string, bytes: Uint8Array): ChatAttachment {
  const attachment: ChatAttachment = { kind, name, mimeType, bytes };
  if (kind === 'image') attachment.previewUrl = dataUrl(bytes, mimeType);
  if (kind === 'audio' || kind === 'video') {
    const url = objectUrl(bytes, mimeType);
    if (url) attachment.previewUrl = url;
  }
  if (kind === 'text') attachment.text = new TextDecoder().decode(bytes);
  return attachment;
}

async function fileBytes(file: File): Promise<Uint8Array> {
  if (typeof file.arrayBuffer === 'function') return new Uint8Array(await file.arrayBuffer());
  return new Uint8Array(await new Response(file).arrayBuffer());
}

export async function attachmentFromFile(file: File): Promise<ChatAttachment> {
  const bytes = await fileBytes(file);
  return attachmentOf(kindOfFile(file.name, file.type), file.name, file.type, bytes);
}

export async function attachmentFromPath(path: string): Promise<ChatAttachment> {
  const bytes = await readFile(path);
  const name = path.split(/[\\/]/).pop() ?? path;
  const kind = kindOfPath(path);
  const mimeType = getMimeType(extensionOf(name)) ?? (kind === 'text' ? 'text/plain' : 'application/octet-stream');
  return attachmentOf(kind, name, mimeType, bytes);
}
