import { useCallback, useRef, useState } from 'react';
import { getCurrentWindow, invoke } from '../../../bridge';
import type { ShowToast } from '../../../services/toast';
import { classifyAiError, reportError } from '../../../utils/apiError';
import {
  ClipboardFreshness,
  contextText,
  payloadDocument,
  promptRunMessage,
  type CapturedContext,
  type PromptPayload,
} from './popupContext';

// The AI pop-up's conversation: prompt runs with the captured context, manual turns, resumed
// sessions, and what cancel and clear undo. Every turn goes through the companion's command in
// a session of the pop-up's own.

export interface PopupEntry {
  role: 'user' | 'ai';
  content: string;
  image?: string;
  // The first message of a prompt run, folded under its prompt's name.
  promptName?: string;
}

export interface ContextSnapshot extends Omit<CapturedContext, 'image'> {
  name: string;
  screenCapture: boolean;
  preview: string | null;
  documentName: string | null;
}

interface PopupImage {
  data: string;
  // From the trigger's payload or an upload, rather than a capture of the screen.
  attached: boolean;
}

export interface PopupDocument {
  name: string;
  // 'Document "{name}":\n{text}', as the companion receives it.
  context: string;
}

export const HISTORY_LIMIT = 50;
const CLIPBOARD_RETRY_MS = 150;
const RECAPTURE_HIDDEN_MS = 300;

const delay = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const textOrEmpty = (call: Promise<unknown>) =>
  call.then(
    (value) => (typeof value === 'string' ? value : ''),
    () => '',
  );

function historyEntries(rows: unknown): PopupEntry[] {
  if (!Array.isArray(rows)) return [];
  return rows
    .filter((row): row is [string, string] => Array.isArray(row) && typeof row[1] === 'string')
    .map(([role, content]) => ({ role: role === 'user' ? 'user' : 'ai', content }));
}

export function usePopupChat(showToast: ShowToast) {
  const [messages, setMessages] = useState<PopupEntry[]>([]);
  const [input, setInput] = useState('');
  const [generating, setGenerating] = useState(false);
  const [snapshot, setSnapshot] = useState<ContextSnapshot | null>(null);
  const [image, setImageState] = useState<PopupImage | null>(null);
  const [document, setDocumentState] = useState<PopupDocument | null>(null);
  // Read by turns already under way, so kept beside the state that draws them.
  const imageRef = useRef<PopupImage | null>(null);
  const documentRef = useRef<PopupDocument | null>(null);
  const sessionId = useRef<string | null>(null);
  const currentRequest = useRef<string | null>(null);
  const lastSent = useRef('');
  const clipboard = useRef(new ClipboardFreshness());

  const setImage = useCallback((next: PopupImage | null) => {
    imageRef.current = next;
    setImageState(next);
  }, []);
  const setDocument = useCallback((next: PopupDocument | null) => {
    documentRef.current = next;
    setDocumentState(next);
  }, []);

  const ensureSession = useCallback(() => {
    sessionId.current ??= crypto.randomUUID();
    return sessionId.current;
  }, []);

  // One companion turn; its answer, or the classified failure, joins the list while current.
  const ask = useCallback(
    async (message: string, requestId: string = crypto.randomUUID()) => {
      currentRequest.current = requestId;
      setGenerating(true);
      const isCurrent = () => currentRequest.current === requestId;
      try {
        const answer = await invoke<string>('chat_with_companion', {
          sessionId: ensureSession(),
          message,
          imageData: imageRef.current?.data ?? null,
          requestId,
        });
        if (isCurrent()) setMessages((list) => [...list, { role: 'ai', content: String(answer ?? '') }]);
      } catch (error) {
        if (isCurrent()) setMessages((list) => [...list, { role: 'ai', content: classifyAiError(error).userMessage }]);
      } finally {
        if (isCurrent()) {
          currentRequest.current = null;
          setGenerating(false);
          setImage(null);
          setDocument(null);
        }
      }
    },
    [ensureSession, setImage, setDocument],
  );

  const captureContext = useCallback(async () => {
    await invoke('simulate_copy').catch((error: unknown) => console.warn('simulate_copy failed:', error));
    const screen = textOrEmpty(invoke('capture_screen_base64'));
    const app = textOrEmpty(invoke('get_active_app_context'));
    let copied = await textOrEmpty(invoke('get_clipboard_text'));
    if (copied === '') {
      await delay(CLIPBOARD_RETRY_MS);
      copied = await textOrEmpty(invoke('get_clipboard_text'));
    }
    return { screen: await screen, foregroundApp: await app, capturedText: clipboard.current.fresh(copied, Date.now()) };
  }, []);

  const showWindow = useCallback(async () => {
    const window = getCurrentWindow();
    await window.show().catch(() => {});
    await window.setFocus().catch(() => {});
  }, []);

  const runPrompt = useCallback(
    // A new run replaces one under way, whose answer is then dropped.
    async (payload: PromptPayload, fallbackName = 'Prompt') => {
      const name = payload.name || fallbackName;
      if (payload.imageData) setImage({ data: payload.imageData, attached: true });
      const payloadDoc = payloadDocument(payload);
      if (payloadDoc !== null) setDocument({ name: payload.documentName || 'Document', context: payloadDoc });
      setGenerating(true);
      sessionId.current = crypto.randomUUID();
      const requestId = crypto.randomUUID();
      currentRequest.current = requestId;

      const captured = await captureContext();
      if (currentRequest.current !== requestId) return;
      if (!imageRef.current && captured.screen) setImage({ data: captured.screen, attached: false });
      await showWindow();
      const context: CapturedContext = {
        capturedText: captured.capturedText,
        highlightedText: payload.highlightedText ?? '',
        pageText: payload.pageText ?? '',
        foregroundApp: captured.foregroundApp,
        image: imageRef.current ? (imageRef.current.attached ? 'attached' : 'screen') : 'none',
      };
      setMessages([{ role: 'user', content: `**[${name}]**\n${payload.prompt}`, promptName: name }]);
      setSnapshot({
        name,
        capturedText: context.capturedText,
        highlightedText: context.highlightedText,
        pageText: context.pageText,
        foregroundApp: context.foregroundApp,
        screenCapture: imageRef.current !== null,
        preview: imageRef.current?.data ?? null,
        documentName: documentRef.current?.name ?? null,
      });
      const message = promptRunMessage(name, payload.prompt, contextText(context), documentRef.current?.context ?? null);
      await ask(message, requestId);
    },
    [captureContext, showWindow, ask, setImage, setDocument],
  );

  const sendManual = useCallback(async () => {
    const text = input.trim();
    const attachedDocument = documentRef.current;
    if (currentRequest.current !== null) return;
    if (text === '' && !attachedDocument && !imageRef.current) return;
    ensureSession();
    lastSent.current = input;
    setInput('');
    const shown = text === '' ? 'Sent an attachment' : text;
    const content = attachedDocument ? `**[Attached: ${attachedDocument.name}]**\n${shown}` : shown;
    setMessages((list) => [...list, { role: 'user', content }]);
    const message = attachedDocument ? `${text}\n\nAttached document context:\n${attachedDocument.context}` : text;
    await ask(message);
  }, [input, ensureSession, ask]);

  const cancel = useCallback(async () => {
    const requestId = currentRequest.current;
    if (requestId === null) return;
    currentRequest.current = null;
    setGenerating(false);
    setInput(lastSent.current);
    setMessages((list) => (list.at(-1)?.role === 'user' ? list.slice(0, -1) : list));
    setImage(null);
    setDocument(null);
    showToast('AI generation cancelled', 'info');
    try {
      await invoke('cancel_ai_generation', { requestId });
    } catch (error) {
      reportError(error, showToast, 'Cancel AI generation');
    }
  }, [showToast, setImage, setDocument]);

  const resumeSession = useCallback(
    async (id: string) => {
      sessionId.current = id;
      try {
        const rows = await invoke<unknown>('get_companion_chat_history_cmd', { sessionId: id, limit: HISTORY_LIMIT });
        if (sessionId.current === id) setMessages(historyEntries(rows));
      } catch (error) {
        reportError(error, showToast, 'Load chat history');
      }
      await showWindow();
    },
    [showToast, showWindow],
  );

  const clearChat = useCallback(async () => {
    if (currentRequest.current !== null) await cancel();
    const id = sessionId.current;
    if (id !== null) {
      await invoke('clear_companion_chat_history_cmd', { sessionId: id }).catch((error: unknown) =>
        reportError(error, showToast, 'Clear chat history'),
      );
    }
    sessionId.current = null;
    setImage(null);
    setDocument(null);
    setSnapshot(null);
    setMessages([]);
  }, [cancel, showToast, setImage, setDocument]);

  const recapture = useCallback(async () => {
    const window = getCurrentWindow();
    await window.hide().catch(() => {});
    await delay(RECAPTURE_HIDDEN_MS);
    const screen = await textOrEmpty(invoke('capture_screen_base64'));
    await showWindow();
    if (!screen) return;
    setImage({ data: screen, attached: false });
    setSnapshot((current) => ({
      ...(current ?? {
        name: 'Manual chat',
        capturedText: '',
        highlightedText: '',
        pageText: '',
        foregroundApp: '',
        documentName: null,
      }),
      screenCapture: true,
      preview: screen,
    }));
  }, [showWindow, setImage]);

  const appendMessage = useCallback((entry: PopupEntry) => setMessages((list) => [...list, entry]), []);

  return {
    messages,
    input,
    setInput,
    generating,
    snapshot,
    image,
    document,
    setImage,
    setDocument,
    appendMessage,
    sessionId,
    ensureSession,
    runPrompt,
    sendManual,
    cancel,
    resumeSession,
    clearChat,
    recapture,
  };
}
