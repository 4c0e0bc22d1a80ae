import { isCleanMainRoute } from '../../services/evictionSafety';
import type { PageId } from './pageTable';

// What the main window would lose if it were closed while hidden: the page's own state (pages
// that keep nothing are clean) and an open snippet editor.

export interface EditorOpenState {
  showForm: boolean;
  editingSnippet: unknown;
}

export function mainWindowContributions(page: PageId, editor: EditorOpenState, pomodoroRunning: boolean) {
  const routeDirty = !isCleanMainRoute(page) || (page === 'pomodoro' && pomodoroRunning);
  const editorDirty = editor.showForm || (editor.editingSnippet !== null && editor.editingSnippet !== undefined);
  return {
    'main-route': { dirty: routeDirty },
    'main-editor-form': { dirty: editorDirty },
  };
}

// The frame is ready to report once it knows the application version.
export const isVersionKnown = (appVersion: string) => appVersion !== '' && appVersion !== '...';
