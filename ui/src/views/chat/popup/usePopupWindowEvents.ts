import { useEffect, useRef, type RefObject } from 'react';
import { getCurrentWindow, invoke, listen, type UnlistenFn } from '../../../bridge';
import { promptPayloadOf, type PromptPayload } from './popupContext';

// How prompts and sessions reach the pop-up: the parked prompt of a cold start, the trigger's
// event while the window exists, and what the companion sidebar leaves in storage or sends.

export const WINDOW_SHOWN_EVENT = 'tavrelo:window-shown-ai-chatbot';
export const PROMPT_TRIGGER_EVENT = 'ai-prompt-trigger';
export const RESUME_SESSION_EVENT = 'tavrelo:resume-companion-session';
export const COMPANION_ENABLED_EVENT = 'tavrelo:companion-enabled-changed';
export const PENDING_SESSION_KEY = 'tavrelo_pending_companion_session_id';
export const PENDING_PROMPT_KEY = 'tavrelo_pending_companion_prompt';
const FOCUS_DELAY_MS = 80;

interface PopupEventHandlers {
  input: RefObject<HTMLTextAreaElement | null>;
  runPrompt: (payload: PromptPayload) => void;
  resumeSession: (sessionId: string) => void;
  ensureSession: () => void;
}

// The sidebar writes into its own window's storage; the pop-up looks in both kinds and removes
// what it read.
function takeStored(key: string): string | null {
  const value = window.sessionStorage.getItem(key) ?? window.localStorage.getItem(key);
  window.sessionStorage.removeItem(key);
  window.localStorage.removeItem(key);
  return value;
}

function parsedPayload(text: string | null): PromptPayload | null {
  if (!text) return null;
  try {
    return promptPayloadOf(JSON.parse(text));
  } catch {
    return null;
  }
}

export function usePopupWindowEvents(handlers: PopupEventHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    let active = true;
    const stops: UnlistenFn[] = [];
    const keep = (subscription: Promise<UnlistenFn>) =>
      subscription.then(
        (stop) => (active ? stops.push(stop) : stop()),
        (error: unknown) => console.error('Pop-up event not subscribed:', error),
      );
    const focusInput = () => setTimeout(() => latest.current.input.current?.focus(), FOCUS_DELAY_MS);

    const onShown = async (fromEvent: boolean) => {
      focusInput();
      const parked = promptPayloadOf(await invoke<unknown>('take_pending_ai_prompt').catch(() => null));
      if (!active) return;
      if (parked) return latest.current.runPrompt(parked);
      const pendingSession = takeStored(PENDING_SESSION_KEY);
      if (pendingSession) return latest.current.resumeSession(pendingSession);
      const stored = parsedPayload(takeStored(PENDING_PROMPT_KEY));
      if (stored) return latest.current.runPrompt(stored);
      if (fromEvent) latest.current.ensureSession();
    };

    void onShown(false);
    void keep(listen(WINDOW_SHOWN_EVENT, () => void onShown(true)));
    void keep(
      listen(PROMPT_TRIGGER_EVENT, ({ payload }) => {
        takeStored(PENDING_PROMPT_KEY);
        const prompt = promptPayloadOf(payload);
        if (prompt) latest.current.runPrompt(prompt);
      }),
    );
    void keep(
      listen<{ sessionId?: unknown }>(RESUME_SESSION_EVENT, ({ payload }) => {
        takeStored(PENDING_SESSION_KEY);
        if (typeof payload?.sessionId === 'string' && payload.sessionId) latest.current.resumeSession(payload.sessionId);
      }),
    );
    void keep(
      listen(COMPANION_ENABLED_EVENT, ({ payload }) => {
        if (payload === false) void getCurrentWindow().close();
      }),
    );
    void keep(
      getCurrentWindow().onFocusChanged((focused) => {
        if (focused) focusInput();
      }),
    );
    return () => {
      active = false;
      stops.forEach((stop) => stop());
    };
  }, []);
}
