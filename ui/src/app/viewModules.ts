import type { ComponentType } from 'react';
import { OVERLAY_MODULES } from '../services/overlayModules';
import InputVariableModal from '../views/inputForm/InputVariableModal';
import type { ViewId } from './routes';

type ViewModule = { default: ComponentType<object> };

// Each view is a page module of its own, fetched when its window boots; the input form is part
// of the entry module so that the input window shows without a further fetch.
export const VIEW_LOADERS: Record<ViewId, () => Promise<ViewModule>> = {
  MagicMenu: () => import('../views/magicMenu/MagicMenu'),
  ClipboardMagicMenu: () => import('../views/clipboardMenu/ClipboardMagicMenu'),
  DownloadsMagicMenu: () => import('../views/downloadsMenu/DownloadsMagicMenu'),
  AiSnippetMagicMenu: () => import('../views/aiCreator/AiSnippetMagicMenu'),
  FloatingIcon: () => import('../views/floatingIcon/FloatingIcon'),
  FloatingSidebar: () => import('../views/floatingSidebar/FloatingSidebar'),
  AiChatbot: () => import('../views/chat/popup/AiChatbot'),
  InputVariableModal: () => Promise.resolve({ default: InputVariableModal }),
  MfaMagicMenu: () => import('../views/mfaMenu/MfaMagicMenu'),
  MagicMenuTasks: () => import('../views/tasksMenu/MagicMenuTasks'),
  SpeechRecordingOverlay: () => import('../views/speechOverlay/SpeechRecordingOverlay'),
  PomodoroOverlayStandalone: () => import('../views/pomodoroOverlay/PomodoroOverlayStandalone'),
  GhostTextOverlay: () => import('../views/ghostText/GhostTextOverlay'),
  App: () => import('../views/frame/App'),
};

// The preloader fetches the pop-ups' modules through the same loaders.
Object.assign(OVERLAY_MODULES, {
  'floating-icon': VIEW_LOADERS.FloatingIcon,
  'floating-sidebar': VIEW_LOADERS.FloatingSidebar,
  'ai-chatbot': VIEW_LOADERS.AiChatbot,
  'ai-snippet-menu': VIEW_LOADERS.AiSnippetMagicMenu,
  'magic-menu': VIEW_LOADERS.MagicMenu,
  'clipboard-menu': VIEW_LOADERS.ClipboardMagicMenu,
  'downloads-menu': VIEW_LOADERS.DownloadsMagicMenu,
  'mfa-menu': VIEW_LOADERS.MfaMagicMenu,
  'tasks-menu': VIEW_LOADERS.MagicMenuTasks,
  'input-modal': VIEW_LOADERS.InputVariableModal,
  'pomodoro-overlay': VIEW_LOADERS.PomodoroOverlayStandalone,
  'speech-overlay': VIEW_LOADERS.SpeechRecordingOverlay,
});

export const VIEW_PROPS: Partial<Record<ViewId, object>> = {
  SpeechRecordingOverlay: { standalone: true },
};

// The view's component once its module has arrived. A module that cannot be fetched becomes a
// component that throws the failure, so that the error boundary shows it.
export function loadView(view: ViewId, loaders = VIEW_LOADERS): Promise<ComponentType<object>> {
  return loaders[view]().then(
    (module) => module.default,
    (error: unknown) =>
      function UnavailableView(): never {
        throw error;
      },
  );
}
