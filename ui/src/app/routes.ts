// Which view a window shows, chosen once from its label.

export type ViewId =
  | 'MagicMenu'
  | 'ClipboardMagicMenu'
  | 'DownloadsMagicMenu'
  | 'AiSnippetMagicMenu'
  | 'FloatingIcon'
  | 'FloatingSidebar'
  | 'AiChatbot'
  | 'InputVariableModal'
  | 'MfaMagicMenu'
  | 'MagicMenuTasks'
  | 'SpeechRecordingOverlay'
  | 'PomodoroOverlayStandalone'
  | 'GhostTextOverlay'
  | 'App';

interface LabelRow {
  labels: readonly string[];
  view: ViewId;
}

// Ten labels are accepted in kebab and snake case; the three companion windows in kebab case only.
export const LABEL_TABLE: readonly LabelRow[] = [
  { labels: ['magic-menu', 'magic_menu'], view: 'MagicMenu' },
  { labels: ['clipboard-menu', 'clipboard_menu'], view: 'ClipboardMagicMenu' },
  { labels: ['downloads-menu', 'downloads_menu'], view: 'DownloadsMagicMenu' },
  { labels: ['ai-creator-menu', 'ai_creator_menu'], view: 'AiSnippetMagicMenu' },
  { labels: ['floating-icon'], view: 'FloatingIcon' },
  { labels: ['floating-sidebar'], view: 'FloatingSidebar' },
  { labels: ['ai-chatbot'], view: 'AiChatbot' },
  { labels: ['input-modal', 'input_modal'], view: 'InputVariableModal' },
  { labels: ['mfa-menu', 'mfa_menu'], view: 'MfaMagicMenu' },
  { labels: ['tasks-menu', 'tasks_menu'], view: 'MagicMenuTasks' },
  { labels: ['speech-overlay', 'speech_overlay'], view: 'SpeechRecordingOverlay' },
  { labels: ['pomodoro-overlay', 'pomodoro_overlay'], view: 'PomodoroOverlayStandalone' },
  { labels: ['ghost-text-overlay', 'ghost_text_overlay'], view: 'GhostTextOverlay' },
];

const rowForLabel = (label: string) => LABEL_TABLE.find((row) => row.labels.includes(label));

// Any label outside the table, "main" included, shows the main window frame.
export function viewForLabel(label: string): ViewId {
  return rowForLabel(label)?.view ?? 'App';
}

// A window of the table, or one loaded with a "window=" query other than the main window's,
// draws on a transparent background.
export function isOverlayWindow(label: string, search: string): boolean {
  if (rowForLabel(label)) return true;
  return search.includes('window=') && !search.includes('window=main');
}
