import { lazy, type ComponentType } from 'react';
import InputVariableModal from '../views/InputVariableModal';
import type { ViewId } from './routes';

// Each view is a page module of its own, fetched on first render; the input form is part of
// the entry module so that the input window shows without a further fetch.
export const VIEW_COMPONENTS: Record<ViewId, ComponentType<object>> = {
  MagicMenu: lazy(() => import('../views/MagicMenu')),
  ClipboardMagicMenu: lazy(() => import('../views/ClipboardMagicMenu')),
  DownloadsMagicMenu: lazy(() => import('../views/DownloadsMagicMenu')),
  AiSnippetMagicMenu: lazy(() => import('../views/AiSnippetMagicMenu')),
  FloatingIcon: lazy(() => import('../views/FloatingIcon')),
  FloatingSidebar: lazy(() => import('../views/FloatingSidebar')),
  AiChatbot: lazy(() => import('../views/AiChatbot')),
  InputVariableModal,
  MfaMagicMenu: lazy(() => import('../views/MfaMagicMenu')),
  MagicMenuTasks: lazy(() => import('../views/MagicMenuTasks')),
  SpeechRecordingOverlay: lazy(() => import('../views/SpeechRecordingOverlay')),
  PomodoroOverlayStandalone: lazy(() => import('../views/PomodoroOverlayStandalone')),
  GhostTextOverlay: lazy(() => import('../views/GhostTextOverlay')),
  App: lazy(() => import('../views/App')),
};

export const VIEW_PROPS: Partial<Record<ViewId, object>> = {
  SpeechRecordingOverlay: { standalone: true },
};
