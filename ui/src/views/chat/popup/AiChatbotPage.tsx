import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { emit, getCurrentWindow } from '../../../bridge';
import { useToast } from '../../../services/toast';
import { AnswerContent, MessageContent } from '../MessageContent';
import { copyAnswer, insertAnswer } from './answerActions';
import { PDF_NOT_SUPPORTED, readFailed, TYPE_NOT_SUPPORTED, uploadKind } from './popupContext';
import { usePopupChat, type ContextSnapshot, type PopupEntry } from './usePopupChat';
import { useModelPicker } from './useModelPicker';
import { usePopupWindowEvents } from './usePopupWindowEvents';
import '../../../styles/chat.css';

const COPIED_MS = 2000;
export const OPEN_COMPANION_SETTINGS_EVENT = 'tavrelo:open-companion-settings';

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

function ContextSummary({ snapshot }: { snapshot: ContextSnapshot }) {
  const parts: [string, string][] = [
    ['Captured text', snapshot.capturedText],
    ['Highlighted text', snapshot.highlightedText],
    ['Page text', snapshot.pageText],
    ['Foreground app', snapshot.foregroundApp],
    ['Visual context', snapshot.screenCapture ? 'Screen capture attached' : ''],
    ['Attached document', snapshot.documentName ?? ''],
  ];
  return (
    <details className="popup-context">
      <summary>Context attached for {snapshot.name}</summary>
      <dl>
        {parts
          .filter(([, value]) => value !== '')
          .map(([label, value]) => (
            <div key={label} className="popup-context-part">
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
      </dl>
      {snapshot.preview && <img className="popup-context-preview" src={imageSource(snapshot.preview)} alt="Screen capture" />}
    </details>
  );
}

// A capture comes as a data address; an image a trigger hands over may be bare base64.
const imageSource = (image: string) => (image.startsWith('data:') ? image : `data:image/png;base64,${image}`);

interface PopupMessageProps {
  message: PopupEntry;
  copied: boolean;
  onCopy: () => void;
  onInsert: () => void;
}

function PopupMessage({ message, copied, onCopy, onInsert }: PopupMessageProps) {
  if (message.role === 'user') {
    const body = (
      <>
        {message.image && <img className="chat-attachment-image" src={imageSource(message.image)} alt="" />}
        <MessageContent content={message.content} />
      </>
    );
    return (
      <div className="chat-message chat-message-user">
        <div className="chat-bubble">
          {message.promptName === undefined ? (
            body
          ) : (
            <details>
              <summary>Prompt attached for {message.promptName || 'chat'}</summary>
              {body}
            </details>
          )}
        </div>
      </div>
    );
  }
  return (
    <div className="chat-message chat-message-assistant">
      <div className="chat-bubble">
        <AnswerContent content={message.content} />
        <div className="popup-answer-actions">
          <button type="button" className="btn btn-ghost btn-sm popup-copy" onClick={onCopy}>
            {copied ? 'Copied!' : 'Copy'}
          </button>
          <button type="button" className="btn btn-ghost btn-sm popup-insert" onClick={onInsert}>
            Insert into active window
          </button>
        </div>
      </div>
    </div>
  );
}

// The "ai-chatbot" window: a small always-on-top chat with the companion about what the user is
// looking at, opened by AI triggers and the companion's sidebar.
export default function AiChatbotPage() {
  const { showToast } = useToast();
  const chat = usePopupChat(showToast);
  const modelPicker = useModelPicker();
  const input = useRef<HTMLTextAreaElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const upload = useRef<HTMLInputElement>(null);
  const [copiedIndex, setCopiedIndex] = useState<number | null>(null);

  usePopupWindowEvents({
    input,
    runPrompt: (payload) => void chat.runPrompt(payload),
    resumeSession: (sessionId) => void chat.resumeSession(sessionId),
    ensureSession: chat.ensureSession,
  });

  useLayoutEffect(() => {
    if (list.current) list.current.scrollTop = list.current.scrollHeight;
  }, [chat.messages, chat.generating]);

  useEffect(() => {
    if (copiedIndex === null) return;
    const timer = setTimeout(() => setCopiedIndex(null), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copiedIndex]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey) return;
    event.preventDefault();
    void (chat.generating ? chat.cancel() : chat.sendManual());
  };

  const onUpload = async (file: File) => {
    const kind = uploadKind(file.name, file.type);
    if (kind === 'pdf') return chat.appendMessage({ role: 'ai', content: PDF_NOT_SUPPORTED });
    if (kind === 'unsupported') return chat.appendMessage({ role: 'ai', content: TYPE_NOT_SUPPORTED });
    try {
      if (kind === 'image') {
        const data = await readAsDataUrl(file);
        chat.setImage({ data, attached: true });
        chat.appendMessage({ role: 'user', content: `[Uploaded Image: ${file.name}]`, image: data });
      } else {
        const text = await file.text();
        chat.setDocument({ name: file.name, context: `Document "${file.name}":\n${text}` });
        chat.appendMessage({ role: 'user', content: `**[Attached Document: ${file.name}]**\n${text}` });
      }
    } catch (error) {
      console.warn('Upload not read:', error);
      chat.appendMessage({ role: 'ai', content: readFailed(file.name) });
    }
  };

  const copy = async (index: number, content: string) => {
    await copyAnswer(content, chat.sessionId.current).catch((error: unknown) => console.warn('Copy failed:', error));
    setCopiedIndex(index);
  };

  const openSettings = async () => {
    await emit(OPEN_COMPANION_SETTINGS_EVENT).catch((error: unknown) => console.warn('Settings not opened:', error));
    await getCurrentWindow().hide().catch(() => {});
  };

  return (
    <div className="popup-page" data-view="AiChatbot">
      <header className="popup-header" data-drag-region>
        <div className="popup-heading">
          <span className="popup-title">AI Vision</span>
          <span className="popup-subtitle">Chat popup</span>
        </div>
        <select
          className="input popup-model"
          aria-label="Model"
          value={modelPicker.selected}
          onChange={(event) => modelPicker.select(event.target.value)}
        >
          {modelPicker.models.map((name) => (
            <option key={name} value={name}>
              {name}
            </option>
          ))}
        </select>
        <button type="button" className="btn btn-ghost btn-sm btn-icon" title="Re-capture current screen" onClick={() => void chat.recapture()}>
          📸
        </button>
        <button type="button" className="btn btn-ghost btn-sm btn-icon" title="Open AI Vision settings" onClick={() => void openSettings()}>
          ⚙️
        </button>
        <button type="button" className="btn btn-ghost btn-sm popup-clear" onClick={() => void chat.clearChat()}>
          Clear chat
        </button>
        <button
          type="button"
          className="btn btn-ghost btn-sm btn-icon"
          title="Close AI Vision popup"
          onClick={() => void getCurrentWindow().hide()}
        >
          ✕
        </button>
      </header>

      {chat.snapshot && <ContextSummary snapshot={chat.snapshot} />}

      <div className="chat-messages popup-messages" ref={list}>
        {chat.messages.map((message, index) => (
          <PopupMessage
            key={index}
            message={message}
            copied={copiedIndex === index}
            onCopy={() => void copy(index, message.content)}
            onInsert={() => void insertAnswer(message.content, chat.sessionId.current)}
          />
        ))}
        {chat.generating && (
          <div className="chat-message chat-message-assistant">
            <div className="chat-bubble chat-thinking">Generating with Ollama...</div>
          </div>
        )}
      </div>

      {chat.document && <div className="popup-document-chip">📄 {chat.document.name}</div>}

      <div className="chat-input-row">
        <input
          ref={upload}
          type="file"
          accept="image/*,.md,.txt"
          hidden
          data-testid="popup-upload"
          onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file) void onUpload(file);
          }}
        />
        <button type="button" className="btn btn-ghost popup-upload" aria-label="Upload image or document" onClick={() => upload.current?.click()}>
          📎
        </button>
        <textarea
          ref={input}
          className="input chat-input"
          rows={1}
          placeholder="Ask about the captured context..."
          value={chat.input}
          onChange={(event) => chat.setInput(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <button
          type="button"
          className="btn btn-primary chat-send"
          onClick={() => void (chat.generating ? chat.cancel() : chat.sendManual())}
        >
          {chat.generating ? 'Stop' : 'Send'}
        </button>
      </div>
    </div>
  );
}
