// The history rows the clipboard menu reads from the program; only the fields it uses.

export interface ClipboardRow {
  id: number;
  content: string | null;
  content_type: string;
  source_app: string | null;
  created_at: string;
  image_data: string | null;
  is_favorite: boolean;
}

export const IMAGE_TYPE = 'Image';
export const MARK_MS = 1500;
