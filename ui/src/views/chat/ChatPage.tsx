import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ClipboardEvent, type DragEvent, type KeyboardEvent } from 'react';
import { dialog } from '../../bridge';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { useAutosizeTextarea } from '../../utils/hooks';
import type { ChatPageProps } from '../frame/pageProps';
import { attachmentFromFile, attachmentFromPath, DISK_READ_FAILED, FILE_PROCESS_FAILED } from './chatAttachments';
import { QUICK_PROMPTS, type ChatAttachment } from './chatMessage';
import { ChatSettingsPanel } from './ChatSettingsPanel';
import { AnswerContent } from './MessageContent';
import { useAssistantChat, type ChatEntry } from './useAssistantChat';
import { useChatSettings } from './useChatSettings';
import { useDroppedPaths } from './useDroppedPaths';
import '../../styles/chat.css';

export const OFFLINE_NOTICE = '⚠️ Ollama is offline. Please start Ollama to use the AI chat.';
export const CLEAR_CHAT_EVENT = 'tavrelo:clear-chat';
// Within this distance of the end the list follows new messages.
const STICK_TO_BOTTOM_PX = 150;

function AttachmentPreview({ attachment }: { attachment: ChatAttachment }) {
  if (attachment.kind === 'image' && attachment.previewUrl) {
    return <img className="chat-attachment-image" src={attachment.previewUrl} alt={attachment.name} />;
  }
  if (attachment.kind === 'audio' && attachment.previewUrl) {
    return <audio className="chat-attachment-media" controls src={attachment.previewUrl} />;
  }
  if (attachment.kind === 'video' && attachment.previewUrl) {
    return <video className="chat-attachment-media" controls src={attachment.previewUrl} />;
  }
  return <span className="chat-attachment-file">📄 {attachment.name}</span>;
}

function MessageBubble({ message }: { message: ChatEntry }) {
  return (
    <div className={`chat-message chat-message-${message.role}`}>
      <div className="chat-bubble">
        {message.role === 'user' && message.attachment && <AttachmentPreview attachment={message.attachment} />}
        {message.role === 'assistant' && !message.failure ? (
          <AnswerContent content={message.content} attachment={message.attachment} />
        ) : (
          <p className="chat-user-text">{message.content}</p>
        )}
      </div>
    </div>
  );
}

function EmptyConversation() {
  return (
    <div className="chat-empty">
      <h2 className="chat-empty-title">Start a conversation</h2>
      <p>Ask the AI to create snippets, suggest keywords, or help organize your text library.</p>
      <p className="chat-empty-example">Try: "Write a sick-leave email snippet"</p>
      <p className="chat-empty-hint">💡 Attach files, audio, video, or images via drag &amp; drop or Ctrl+V</p>
    </div>
  );
}

// The assistant's full chat in the main window.
export default function ChatPage({ ollamaOnline }: ChatPageProps) {
  const { showToast } = useToast();
  const chat = useAssistantChat(showToast);
  const chatSettings = useChatSettings(showToast);
  const [showSettings, setShowSettings] = useState(false);
  const [dragging, setDragging] = useState(false);
  const list = useRef<HTMLDivElement>(null);
  const stickToBottom = useRef(true);
  const filePicker = useRef<HTMLInputElement>(null);
  const { textareaRef, handleTextareaInput } = useAutosizeTextarea(chat.input);
  const acceptsFiles = ollamaOnline && !chat.loading;

  const attach = useCallback(
    async (read: () => Promise<ChatAttachment>, failure: string) => {
      try {
        chat.setAttachment(await read());
      } catch (error) {
        console.error('Attachment not read:', error);
        showToast(failure, 'error');
      }
    },
    [chat.setAttachment, showToast],
  );

  useDroppedPaths({
    enabled: acceptsFiles,
    onDragging: setDragging,
    onDrop: (path) => void attach(() => attachmentFromPath(path), DISK_READ_FAILED),
  });

  const clearConversation = chat.clear;
  const messageCount = chat.messages.length;
  useEffect(() => {
    const onClearRequest = async () => {
      if (messageCount === 0) return;
      if (await dialog.confirm('Clear all chat history?')) await clearConversation();
    };
    const listener = () => void onClearRequest();
    window.addEventListener(CLEAR_CHAT_EVENT, listener);
    return () => window.removeEventListener(CLEAR_CHAT_EVENT, listener);
  }, [clearConversation, messageCount]);

  const cancel = chat.cancel;
  useEffect(() => {
    if (!chat.loading) return;
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      void cancel();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [chat.loading, cancel]);

  useLayoutEffect(() => {
    const element = list.current;
    if (element && stickToBottom.current) element.scrollTop = element.scrollHeight;
  }, [chat.messages, chat.loading]);

  const onScroll = () => {
    const element = list.current;
    if (!element) return;
    stickToBottom.current = element.scrollHeight - element.scrollTop - element.clientHeight <= STICK_TO_BOTTOM_PX;
  };

  const onInputKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey) return;
    event.preventDefault();
    void (chat.loading ? chat.cancel() : chat.send());
  };

  const onPaste = (event: ClipboardEvent) => {
    const file = event.clipboardData?.files?.[0];
    if (!file || !acceptsFiles) return;
    event.preventDefault();
    void attach(() => attachmentFromFile(file), FILE_PROCESS_FAILED);
  };

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    const file = event.dataTransfer?.files?.[0];
    if (file && acceptsFiles) void attach(() => attachmentFromFile(file), FILE_PROCESS_FAILED);
  };

  const onClearClick = () => {
    playSound('error_001.ogg');
    void chat.clear();
  };

  return (
    <div
      className="chat-page"
      data-page="chat"
      onPaste={onPaste}
      onDragOver={(event) => {
        event.preventDefault();
        if (acceptsFiles) setDragging(true);
      }}
      onDragLeave={() => setDragging(false)}
      onDrop={onDrop}
    >
      <header className="chat-header">
        <h1 className="chat-title">🤖 AI Chat</h1>
        <div className="chat-header-actions">
          <button
            type="button"
            className={`btn btn-secondary btn-sm chat-web-toggle${chatSettings.webGrounding ? ' active' : ''}`}
            title={
              chatSettings.webGrounding
                ? 'Web Search Grounding: ON (Click to disable)'
                : 'Web Search Grounding: OFF (Click to enable)'
            }
            aria-pressed={chatSettings.webGrounding}
            onClick={() => void chatSettings.toggleWebGrounding()}
          >
            🌐
          </button>
          <button type="button" className="btn btn-secondary btn-sm chat-settings-toggle" onClick={() => setShowSettings((shown) => !shown)}>
            ⚙️ Settings
          </button>
          <button type="button" className="btn btn-danger-ghost btn-sm chat-clear" onClick={onClearClick}>
            🗑 Clear Chat
          </button>
        </div>
      </header>

      {showSettings && (
        <ChatSettingsPanel
          settings={chatSettings.settings}
          update={chatSettings.update}
          save={chatSettings.save}
          toggleCustomPrompt={chatSettings.toggleCustomPrompt}
        />
      )}

      {!ollamaOnline && <div className="chat-offline">{OFFLINE_NOTICE}</div>}

      <div className="chat-messages" ref={list} onScroll={onScroll}>
        {chat.messages.length === 0 && !chat.loading ? (
          <EmptyConversation />
        ) : (
          chat.messages.map((message, index) => <MessageBubble key={index} message={message} />)
        )}
        {chat.loading && (
          <div className="chat-message chat-message-assistant">
            <div className="chat-bubble chat-thinking">Thinking...</div>
          </div>
        )}
      </div>

      <div className="chat-quick-prompts">
        {QUICK_PROMPTS.map(({ label, prompt }) => (
          <button
            key={label}
            type="button"
            className="chat-quick-prompt"
            onClick={() => {
              chat.setInput(prompt);
              textareaRef.current?.focus();
            }}
          >
            {label}
          </button>
        ))}
      </div>

      {chat.attachment && (
        <div className="chat-pending-attachment">
          <AttachmentPreview attachment={chat.attachment} />
          <button type="button" className="chat-attachment-remove" aria-label="Remove attachment" onClick={() => chat.setAttachment(null)}>
            ✕
          </button>
        </div>
      )}

      <div className="chat-input-row">
        <input
          ref={filePicker}
          type="file"
          hidden
          onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file) void attach(() => attachmentFromFile(file), FILE_PROCESS_FAILED);
          }}
        />
        <button
          type="button"
          className="btn btn-ghost chat-attach"
          aria-label="Attach file"
          disabled={!acceptsFiles}
          onClick={() => filePicker.current?.click()}
        >
          📎
        </button>
        <textarea
          ref={textareaRef}
          id="chat-message-input"
          className="input chat-input"
          rows={1}
          placeholder="Ask AI to create a snippet..."
          value={chat.input}
          disabled={!ollamaOnline}
          onChange={(event) => chat.setInput(event.target.value)}
          onInput={handleTextareaInput}
          onKeyDown={onInputKey}
        />
        <button
          type="button"
          className="btn btn-primary chat-send"
          title={chat.loading ? 'Stop generating (Esc)' : 'Send message (Enter)'}
          disabled={!ollamaOnline}
          onClick={() => void (chat.loading ? chat.cancel() : chat.send())}
        >
          {chat.loading ? '⏹' : '➤'}
        </button>
      </div>

      {dragging && <div className="chat-drop-overlay">📎 Drop file here</div>}
    </div>
  );
}
