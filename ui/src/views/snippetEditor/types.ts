import type { Translator } from '../../i18n';
import type { ShowToast } from '../../services/toast';

// The records the snippet pages exchange with the program, as the commands send them.

export type ContentType =
  | 'Text'
  | 'Image'
  | 'Both'
  | 'File'
  | 'TextWithFile'
  | 'RichText'
  | 'Audio'
  | 'Video'
  | 'AudioWithText'
  | 'VideoWithText'
  | 'Custom';

export interface Group {
  uuid: string;
  name: string;
  description?: string | null;
  sort_order: number;
  is_pinned: boolean;
  sync_enabled: boolean;
  created_at?: string;
  modified_at?: string;
  [key: string]: unknown;
}

export type AttachmentType = 'image' | 'audio' | 'video' | 'file';

export interface AttachmentItem {
  id: string;
  type: AttachmentType;
  file_name: string;
  file_type: string | null;
  file_path: string | null;
  image_data: string | null;
  file_size: number | null;
  order: number;
}

// A stored snippet, a summary of one, or a draft the editor opens with (no uuid).
export type SnippetDraft = Record<string, unknown>;

export interface SnippetEditorProps {
  snippet?: SnippetDraft | null;
  groups: readonly Group[];
  onClose: () => void;
  onSave: (saved: SnippetDraft) => void;
  showToast: ShowToast;
  t: Translator;
}

// The editor's insertion at the caret: the text replaces the selection and the caret ends
// `caretBack` characters before the end of what was inserted.
export type InsertVariable = (text: string, preview?: string, caretBack?: number) => void;

// What the inspect panel hands back when the user inserts.
export interface InspectedSelection {
  url: string;
  selector: string;
  content: string;
}
