import type { CSSProperties, KeyboardEvent, ReactNode, SyntheticEvent } from 'react';
import type { CitationMap, Source } from './citations';
import { resolveCitation } from './citations';
import type { InlineToken } from './inlineTokens';
import { MathRenderer } from './MathRenderer';
import { openExternalUrl } from './openExternalUrl';

const OPEN_HINT = '(Ctrl+Click or Click to open in browser)';

const LINK_STYLE: CSSProperties = {
  color: 'var(--accent-primary, #60a5fa)',
  textDecoration: 'underline',
  overflowWrap: 'anywhere',
  cursor: 'pointer',
};

const PILL_STYLE: CSSProperties = {
  display: 'inline-flex',
  alignItems: 'center',
  justifyContent: 'center',
  fontSize: '0.7rem',
  fontWeight: 700,
  color: '#60a5fa',
  borderRadius: 4,
  padding: '0 4px',
  margin: '0 2px',
  verticalAlign: 'super',
  lineHeight: 1.2,
};

const CLICKABLE_PILL_STYLE: CSSProperties = {
  ...PILL_STYLE,
  background: 'rgba(96, 165, 250, 0.2)',
  border: '1px solid rgba(96, 165, 250, 0.45)',
  cursor: 'pointer',
  textDecoration: 'none',
  transition: 'all 0.15s ease',
};

const PLAIN_PILL_STYLE: CSSProperties = {
  ...PILL_STYLE,
  background: 'rgba(96, 165, 250, 0.15)',
  border: '1px solid rgba(96, 165, 250, 0.3)',
  cursor: 'default',
};

// Any click, kept from the web view and from enclosing elements, opens the address.
function opener(url: string) {
  return (event: SyntheticEvent) => {
    event.preventDefault();
    event.stopPropagation();
    void openExternalUrl(url);
  };
}

function keyOpener(url: string) {
  return (event: KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ') opener(url)(event);
  };
}

export interface CitationContext {
  citations: CitationMap;
  sources: readonly Source[];
}

function Citation({ number, context }: { number: number; context: CitationContext }) {
  const shown = `[${number}]`;
  const target = resolveCitation(number, context.citations, context.sources);
  if (!target?.url) {
    return (
      <span className="chat-citation-pill" style={PLAIN_PILL_STYLE} title={`Referenced source [${number}]`}>
        {shown}
      </span>
    );
  }
  const tooltip = target.title
    ? `${shown} ${target.title}\n${target.url}\n${OPEN_HINT}`
    : `Source [${number}]: ${target.url}\n${OPEN_HINT}`;
  const open = opener(target.url);
  return (
    <a
      className="chat-citation-pill chat-citation-clickable"
      style={CLICKABLE_PILL_STYLE}
      href={target.url}
      target="_blank"
      rel="noopener noreferrer"
      role="link"
      tabIndex={0}
      title={tooltip}
      onClick={open}
      onAuxClick={open}
      onKeyDown={keyOpener(target.url)}
    >
      {shown}
    </a>
  );
}

function renderToken(token: InlineToken, key: number, context: CitationContext): ReactNode {
  switch (token.kind) {
    case 'text':
      return <span key={key}>{token.text}</span>;
    case 'code':
      return (
        <code key={key} className="chat-inline-code">
          {token.text}
        </code>
      );
    case 'citation':
      return <Citation key={key} number={token.number} context={context} />;
    case 'link': {
      const open = opener(token.url);
      return (
        <a
          key={key}
          className="chat-link"
          style={LINK_STYLE}
          href={token.url}
          title={`${token.url} ${OPEN_HINT}`}
          onClick={open}
          onAuxClick={open}
        >
          {token.text}
        </a>
      );
    }
    case 'math':
      return <MathRenderer key={key} latex={token.source} />;
    case 'boldItalic':
      return (
        <strong key={key}>
          <em>{renderInlineTokens(token.children, context)}</em>
        </strong>
      );
    case 'bold':
      return <strong key={key}>{renderInlineTokens(token.children, context)}</strong>;
    case 'italic':
      return <em key={key}>{renderInlineTokens(token.children, context)}</em>;
  }
}

export function renderInlineTokens(tokens: InlineToken[], context: CitationContext): ReactNode[] {
  return tokens.map((token, index) => renderToken(token, index, context));
}
