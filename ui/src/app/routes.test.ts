import { describe, expect, it } from 'vitest';
import { isOverlayWindow, viewForLabel } from './routes';

describe('router by window label', () => {
  it.each([
    ['magic-menu', 'MagicMenu'],
    ['magic_menu', 'MagicMenu'],
    ['clipboard-menu', 'ClipboardMagicMenu'],
    ['clipboard_menu', 'ClipboardMagicMenu'],
    ['downloads-menu', 'DownloadsMagicMenu'],
    ['downloads_menu', 'DownloadsMagicMenu'],
    ['ai-creator-menu', 'AiSnippetMagicMenu'],
    ['ai_creator_menu', 'AiSnippetMagicMenu'],
    ['floating-icon', 'FloatingIcon'],
    ['floating-sidebar', 'FloatingSidebar'],
    ['ai-chatbot', 'AiChatbot'],
    ['input-modal', 'InputVariableModal'],
    ['input_modal', 'InputVariableModal'],
    ['mfa-menu', 'MfaMagicMenu'],
    ['mfa_menu', 'MfaMagicMenu'],
    ['tasks-menu', 'MagicMenuTasks'],
    ['tasks_menu', 'MagicMenuTasks'],
    ['speech-overlay', 'SpeechRecordingOverlay'],
    ['speech_overlay', 'SpeechRecordingOverlay'],
    ['pomodoro-overlay', 'PomodoroOverlayStandalone'],
    ['pomodoro_overlay', 'PomodoroOverlayStandalone'],
    ['ghost-text-overlay', 'GhostTextOverlay'],
    ['ghost_text_overlay', 'GhostTextOverlay'],
    ['main', 'App'],
    ['inspect-picker', 'App'],
    ['floating_icon', 'App'],
    ['floating_sidebar', 'App'],
    ['ai_chatbot', 'App'],
    ['Magic-Menu', 'App'],
    ['', 'App'],
  ])('%j shows %s', (label, view) => {
    expect(viewForLabel(label)).toBe(view);
  });

  it.each([
    ['magic-menu', '', true],
    ['ghost_text_overlay', '', true],
    ['main', '', false],
    ['main', '?window=main', false],
    ['some-other-window', '?window=some-other-window', true],
    ['inspect-picker', '?window=inspect-picker&wt=abc', true],
    ['inspect-picker', '', false],
    ['main', '?window=mainly', false],
  ])('%j with query %j is an overlay: %s', (label, search, overlay) => {
    expect(isOverlayWindow(label, search)).toBe(overlay);
  });
});
