import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';
import { classifyAiError, reportError } from '../../utils/apiError';
import { outgoingMessage, shortenMessage, type ChatAttachment } from './chatMessage';

// The chat page's one running conversation with the assistant: the list, the request in flight
// and what sending, cancelling and clearing do to them.

export interface ChatEntry {
  role: 'user' | 'assistant';
  content: string;
  attachment?: ChatAttachment;
}

export const MAX_SHOWN_MESSAGES = 50;
export const ATTACHMENT_WITHOUT_TEXT = 'Tambahkan teks dulu sebelum mengirim.';
export const CANCELLED_TOAST = 'AI generation cancelled';
export const CLEARED_TOAST = 'Chat cleared';
const DEFAULT_COMPANION_SESSION = 'default';

const keepLast = (entries: ChatEntry[]) => entries.slice(-MAX_SHOWN_MESSAGES);

function historyEntries(rows: unknown): ChatEntry[] {
  if (!Array.isArray(rows)) return [];
  return rows
    .filter((row): row is [string, string] => Array.isArray(row) && typeof row[1] === 'string')
    .map(([role, content]) => ({ role: role === 'user' ? 'user' : 'assistant', content }));
}

export function useAssistantChat(showToast: ShowToast) {
  const [messages, setMessages] = useState<ChatEntry[]>([]);
  const [input, setInput] = useState('');
  const [loading, setLoading] = useState(false);
  const [attachment, setAttachment] = useState<ChatAttachment | null>(null);
  // Refs, not state: a reply is checked against the id current when it arrives.
  const currentRequest = useRef<string | null>(null);
  const lastSent = useRef('');

  useEffect(() => {
    let mounted = true;
    invoke<unknown>('get_chat_history_cmd')
      .then((rows) => mounted && setMessages(keepLast(historyEntries(rows))))
      .catch((error: unknown) => mounted && reportError(error, showToast, 'Load chat history'));
    return () => {
      mounted = false;
    };
  }, [showToast]);

  const send = useCallback(async () => {
    const text = input.trim();
    if (currentRequest.current !== null || loading) return;
    if (text === '') {
      if (attachment) showToast(ATTACHMENT_WITHOUT_TEXT, 'error');
      return;
    }
    playSound('bong_001.ogg');
    const shortened = shortenMessage(text);
    const requestId = crypto.randomUUID();
    const sentAttachment = attachment;
    currentRequest.current = requestId;
    lastSent.current = text;
    setInput('');
    setMessages((list) => keepLast([...list, { role: 'user', content: shortened, ...(sentAttachment && { attachment: sentAttachment }) }]));
    setLoading(true);

    const isCurrent = () => currentRequest.current === requestId;
    try {
      const reply = await invoke<string>('chat_with_ai', {
        message: outgoingMessage(shortened, sentAttachment),
        imageData: sentAttachment?.kind === 'image' ? (sentAttachment.previewUrl ?? null) : null,
        requestId,
      });
      if (isCurrent()) {
        // The reply carries the attachment so that its action cards can save the file.
        setMessages((list) =>
          keepLast([...list, { role: 'assistant', content: String(reply ?? ''), ...(sentAttachment && { attachment: sentAttachment }) }]),
        );
      }
    } catch (error) {
      if (isCurrent()) {
        const { userMessage } = classifyAiError(error);
        showToast(userMessage, 'error');
        setMessages((list) => keepLast([...list, { role: 'assistant', content: userMessage }]));
      }
    } finally {
      if (isCurrent()) {
        currentRequest.current = null;
        setLoading(false);
        setAttachment(null);
      }
    }
  }, [input, loading, attachment, showToast]);

  const cancel = useCallback(async () => {
    const requestId = currentRequest.current;
    if (requestId === null) return;
    currentRequest.current = null;
    setLoading(false);
    setInput(lastSent.current);
    setMessages((list) => (list.at(-1)?.role === 'user' ? list.slice(0, -1) : list));
    showToast(CANCELLED_TOAST, 'info');
    try {
      await invoke('cancel_ai_generation', { requestId });
    } catch (error) {
      reportError(error, showToast, 'Cancel AI generation');
    }
  }, [showToast]);

  const clear = useCallback(async () => {
    if (currentRequest.current !== null) await cancel();
    playSound('drop_001.ogg');
    try {
      await invoke('clear_chat_history_cmd');
    } catch (error) {
      reportError(error, showToast, 'Clear chat history');
      return;
    }
    await invoke('clear_companion_chat_history_cmd', { sessionId: DEFAULT_COMPANION_SESSION }).catch(() => {});
    setMessages([]);
    setInput('');
    setAttachment(null);
    showToast(CLEARED_TOAST, 'success');
  }, [cancel, showToast]);

  return { messages, input, setInput, loading, attachment, setAttachment, send, cancel, clear };
}
