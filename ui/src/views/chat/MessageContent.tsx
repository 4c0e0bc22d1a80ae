import { memo } from 'react';
import { renderMarkdown } from '../../markdown';
import { AssistantAnswer, type CardAttachment } from '../companion/cards';
import type { ChatAttachment } from './chatMessage';

// A message as the chat pages show it: Markdown with tables, code blocks and TeX.
export const MessageContent = memo(function MessageContent({ content }: { content: string }) {
  return <div className="chat-md">{renderMarkdown(content)}</div>;
});

function cardAttachment(attachment: ChatAttachment | undefined): CardAttachment | undefined {
  if (!attachment) return undefined;
  return {
    type: attachment.kind,
    name: attachment.name,
    mimeType: attachment.mimeType,
    ...(attachment.kind === 'image' && attachment.previewUrl && { dataUrl: attachment.previewUrl }),
  };
}

// A model answer: its Markdown around the action card of its first JSON proposal, which may save
// the file the question came with.
export const AnswerContent = memo(function AnswerContent({ content, attachment }: { content: string; attachment?: ChatAttachment }) {
  return (
    <div className="chat-md">
      <AssistantAnswer text={content} attachment={cardAttachment(attachment)} />
    </div>
  );
});
