import { getFileCategory } from '../../utils/fileKinds';
import { truncateToTokenBudget } from '../../utils/tokens';

// What the chat page sends: the user's text cut to the message budget, and the note that tells
// the assistant about an attached file.

export const MESSAGE_TOKEN_BUDGET = 2000;

export type AttachmentKind = 'image' | 'audio' | 'video' | 'text' | 'file';

export interface ChatAttachment {
  kind: AttachmentKind;
  name: string;
  mimeType: string;
  bytes: Uint8Array;
  // An image's data URL, or the object URL that previews audio and video.
  previewUrl?: string;
  // A text file's decoded content.
  text?: string;
}

const TEXT_NAME_ENDINGS = ['.json', '.md', '.rs', '.ts', '.tsx', '.eml'];
const TEXT_PATH_EXTENSIONS = ['txt', 'md', 'rs', 'ts', 'tsx', 'json', 'csv', 'html', 'css', 'xml', 'log', 'eml'];

export const extensionOf = (name: string): string => {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
};

// A file picked, pasted or dropped onto the page.
export function kindOfFile(name: string, mimeType: string): AttachmentKind {
  if (mimeType.startsWith('image/')) return 'image';
  if (mimeType.startsWith('audio/')) return 'audio';
  if (mimeType.startsWith('video/')) return 'video';
  const lowerName = name.toLowerCase();
  if (mimeType.startsWith('text/') || TEXT_NAME_ENDINGS.some((ending) => lowerName.endsWith(ending))) return 'text';
  return getFileCategory(extensionOf(name)) ?? 'file';
}

// A path dropped from the desktop, known only by its extension.
export function kindOfPath(path: string): AttachmentKind {
  const extension = extensionOf(path);
  if (TEXT_PATH_EXTENSIONS.includes(extension)) return 'text';
  return getFileCategory(extension) ?? 'file';
}

export function shortenMessage(text: string): string {
  return truncateToTokenBudget(text, MESSAGE_TOKEN_BUDGET);
}

export function attachmentNote(attachment: ChatAttachment): string {
  const { name } = attachment;
  switch (attachment.kind) {
    case 'image':
      return "[SYSTEM NOTE: The user has successfully attached an image to this request. Acknowledge it, and generate the JSON snippet with content_type 'Image' or 'Both'. OMIT the 'image_data' field from the JSON. Do NOT say you cannot see the image.]";
    case 'audio':
      return `[SYSTEM NOTE: The user has successfully attached an AUDIO file named '${name}'. Acknowledge it, and generate the JSON snippet with content_type 'Audio' or 'AudioWithText'. OMIT 'file_data'.]`;
    case 'video':
      return `[SYSTEM NOTE: The user has successfully attached a VIDEO file named '${name}'. Acknowledge it, and generate the JSON snippet with content_type 'Video' or 'VideoWithText'. OMIT 'file_data'.]`;
    case 'text':
      return `[SYSTEM NOTE: The user has successfully attached a text file named '${name}'. Its contents are:\n\n${attachment.text ?? ''}\n\nAcknowledge it, and generate the JSON snippet with content_type 'Text' or 'File' or 'TextWithFile'. OMIT 'file_data'.]`;
    case 'file':
      return `[SYSTEM NOTE: The user has successfully attached a FILE named '${name}'. Acknowledge it, and generate the JSON snippet with content_type 'File' or 'TextWithFile'. OMIT 'file_data'.]`;
  }
}

// The message `chat_with_ai` receives for already shortened text.
export function outgoingMessage(shortened: string, attachment: ChatAttachment | null): string {
  return attachment ? `${shortened}\n\n${attachmentNote(attachment)}` : shortened;
}

export interface QuickPrompt {
  label: string;
  prompt: string;
}

export const QUICK_PROMPTS: readonly QuickPrompt[] = [
  { label: '🎙️ Audio', prompt: 'Show my audio transcription and TTS speech statistics' },
  { label: '🍅 Pomodoro', prompt: 'Check my focus stats and start a 25m Pomodoro session' },
  { label: '✨ New Snippet', prompt: 'Create a new snippet for formatting JSON strings' },
  { label: '📋 Clipboard', prompt: 'Display my recent copied clipboard history entries' },
  { label: '📖 Journal', prompt: 'Summarize my activity journal today' },
  { label: '✅ Tasks', prompt: 'List all my active tasks for today' },
  { label: '🏷️ Tags', prompt: 'List all my active snippet tags' },
  { label: '🔐 MFA', prompt: 'Convert text or attached file to MFA account' },
  { label: '📊 Stats', prompt: 'Show my productivity stats and XP' },
  { label: '⚙️ Settings', prompt: 'Check my AI system prompt settings' },
  { label: '📚 Docs', prompt: 'How do I use variables in snippets?' },
  { label: '🛠️ Diagnostics', prompt: 'Run system and Ollama diagnostics check' },
];
