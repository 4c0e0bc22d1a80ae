import type { ReactNode } from 'react';
import { parseBlocks, type Block } from './blocks';
import { buildCitationMap, type Source } from './citations';
import { renderInlineTokens, type CitationContext } from './InlineContent';
import { tokenizeInline } from './inlineTokens';
import { MathRenderer } from './MathRenderer';

export interface RenderMarkdownOptions {
  sources?: Source[];
}

const HEADING_SIZES = ['1.4em', '1.2em', '1.05em', '0.95em', '0.9em', '0.85em'] as const;

function inline(text: string, context: CitationContext): ReactNode[] {
  return renderInlineTokens(tokenizeInline(text), context);
}

function renderBlock(block: Block, key: number, context: CitationContext): ReactNode {
  switch (block.kind) {
    case 'code':
      return (
        <pre key={key} className="chat-code-block">
          <code>{block.text}</code>
        </pre>
      );
    case 'displayMath':
      return <MathRenderer key={key} latex={block.source} displayMode />;
    case 'bulletList':
    case 'numberedList': {
      const items = block.items.map((item, index) => <li key={index}>{inline(item, context)}</li>);
      return block.kind === 'bulletList' ? (
        <ul key={key} className="chat-md-list">
          {items}
        </ul>
      ) : (
        <ol key={key} className="chat-md-list">
          {items}
        </ol>
      );
    }
    case 'table':
      return (
        <table key={key} className="chat-md-table">
          <thead>
            <tr>
              {block.header.map((cell, index) => (
                <th key={index}>{inline(cell, context)}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {block.rows.map((row, rowIndex) => (
              <tr key={rowIndex}>
                {row.map((cell, index) => (
                  <td key={index}>{inline(cell, context)}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      );
    case 'heading': {
      const Tag = `h${block.level}` as 'h1';
      return (
        <Tag
          key={key}
          className="chat-md-heading"
          style={{ fontWeight: 600, margin: '12px 0 6px', fontSize: HEADING_SIZES[block.level - 1] }}
        >
          {inline(block.text, context)}
        </Tag>
      );
    }
    case 'blank':
      return <br key={key} />;
    case 'line':
      return [<span key={`${key}-text`}>{inline(block.text, context)}</span>, <br key={`${key}-break`} />];
  }
}

// The page elements of a markdown text, for the caller to place in a container. Raw HTML is
// never interpreted: all of the text ends up as text content.
export function renderMarkdown(text: string, options: RenderMarkdownOptions = {}): ReactNode[] {
  if (!text) return [];
  const sources = options.sources ?? [];
  const context: CitationContext = { citations: buildCitationMap(text, sources), sources };
  return parseBlocks(text).flatMap((block, index) => renderBlock(block, index, context));
}
