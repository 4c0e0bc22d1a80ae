import { START_PAGE, type PageId } from './pageTable';

// What the frame holds across pages: the page shown and the snippet editor's open state with
// the page to go back to when the editor closes.

// A snippet or a draft of one, as the editor takes it.
export type SnippetRecord = Record<string, unknown>;

export type EditorOrigin = 'search' | null;

export interface FrameState {
  page: PageId;
  editorOrigin: EditorOrigin;
  showForm: boolean;
  editingSnippet: SnippetRecord | null;
}

export type FrameAction =
  | { type: 'show-page'; page: PageId }
  | { type: 'new-snippet' }
  | { type: 'open-editor'; snippet: SnippetRecord | null; origin: EditorOrigin }
  // The editor opens on a snippet without changing where it returns to (the chat page's saved
  // snippets).
  | { type: 'edit-keeping-origin'; snippet: SnippetRecord | null }
  | { type: 'close-editor' }
  | { type: 'set-show-form'; showForm: boolean }
  | { type: 'set-editing-snippet'; snippet: SnippetRecord | null };

export const INITIAL_FRAME_STATE: FrameState = {
  page: START_PAGE,
  editorOrigin: null,
  showForm: false,
  editingSnippet: null,
};

export function frameReducer(state: FrameState, action: FrameAction): FrameState {
  switch (action.type) {
    case 'show-page':
      return { ...state, page: action.page };
    case 'new-snippet':
      return { page: 'snippets', editorOrigin: null, showForm: true, editingSnippet: null };
    case 'open-editor':
      return { page: 'snippets', editorOrigin: action.origin, showForm: true, editingSnippet: action.snippet };
    case 'edit-keeping-origin':
      return { ...state, page: 'snippets', showForm: true, editingSnippet: action.snippet };
    case 'close-editor':
      if (state.editorOrigin === null) return { ...state, showForm: false };
      return { ...state, showForm: false, page: state.editorOrigin, editorOrigin: null };
    case 'set-show-form':
      return { ...state, showForm: action.showForm };
    case 'set-editing-snippet':
      return { ...state, editingSnippet: action.snippet };
  }
}

// The search page's cached result is refreshed only for a saved snippet opened from there.
export function savedSnippetForSearch(state: FrameState, saved: unknown): SnippetRecord | null {
  if (state.editorOrigin !== 'search' || saved === null || typeof saved !== 'object') return null;
  const uuid = (saved as SnippetRecord).uuid;
  return typeof uuid === 'string' && uuid !== '' ? (saved as SnippetRecord) : null;
}
