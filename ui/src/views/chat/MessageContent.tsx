import { memo } from 'react';
import { renderMarkdown } from '../../markdown';

// One model answer as the chat pages show it: Markdown with tables, code blocks and TeX.
export const MessageContent = memo(function MessageContent({ content }: { content: string }) {
  return <div className="chat-md">{renderMarkdown(content)}</div>;
});
