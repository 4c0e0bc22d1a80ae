import { memo, type MouseEvent } from 'react';
import { playSound } from '../../services/sound';
import { PinIcon } from './PinIcon';
import type { SnippetRow } from './types';
import { pointerMoved } from '../../utils/pointerMoves';

const PREVIEW_LENGTH = 60;

export function previewText(snippet: string): string {
  const characters = Array.from(snippet);
  return characters.length > PREVIEW_LENGTH ? `${characters.slice(0, PREVIEW_LENGTH).join('')}…` : snippet;
}

interface Props {
  row: SnippetRow;
  index: number;
  selected: boolean;
  copied: boolean;
  blurred: boolean;
  onSelect: (index: number) => void;
  onInsert: (row: SnippetRow) => void;
  onCopy: (uuid: string) => void;
  onToggleFavorite: (row: SnippetRow) => void;
}

// The buttons keep their press from the row, whose press inserts.
const keepPressFromRow = (event: MouseEvent) => event.stopPropagation();

export const SnippetRowItem = memo(function SnippetRowItem({
  row,
  index,
  selected,
  copied,
  blurred,
  onSelect,
  onInsert,
  onCopy,
  onToggleFavorite,
}: Props) {
  return (
    <div
      id={`magic-item-${row.uuid}`}
      className={selected ? 'magic-menu-item magic-menu-item--selected' : 'magic-menu-item'}
      role="option"
      aria-selected={selected}
      onMouseDown={() => onInsert(row)}
      onMouseMove={(event) => pointerMoved(event) && !selected && onSelect(index)}
    >
      <div className="magic-item-left">
        <span className="magic-item-keyword">{row.keyword}</span>
        <span className="magic-item-name">{row.name}</span>
        {row.is_favorite && (
          <span className="magic-item-favorite" title="Favorite">
            ⭐
          </span>
        )}
      </div>
      <div className={blurred ? 'magic-item-preview blurred-content' : 'magic-item-preview'}>
        {previewText(row.snippet)}
      </div>
      <div className="magic-item-actions">
        <button
          type="button"
          className={row.is_favorite ? 'magic-action-btn active' : 'magic-action-btn'}
          title={row.is_favorite ? 'Unpin Favorite' : 'Pin as Favorite'}
          onMouseDown={keepPressFromRow}
          onClick={() => {
            playSound('drop_001.ogg');
            onToggleFavorite(row);
          }}
        >
          <PinIcon filled={row.is_favorite} />
        </button>
        <button
          type="button"
          className={copied ? 'magic-copy-btn copied' : 'magic-copy-btn'}
          title="Copy to clipboard"
          onMouseDown={keepPressFromRow}
          onClick={() => {
            playSound('confirmation_001.ogg');
            onCopy(row.uuid);
          }}
        >
          {copied ? '✓' : '📋'}
        </button>
      </div>
    </div>
  );
});
