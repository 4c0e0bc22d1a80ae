import { memo, type MouseEvent } from 'react';
import { playSound } from '../../services/sound';
import { entryAge } from './entryAge';
import { ImagePreview } from './ImagePreview';
import { SendIcon, StarIcon } from './icons';
import { selectLabel } from './labels';
import { TransformMenu } from './TransformMenu';
import { IMAGE_TYPE, type ClipboardRow } from './types';
import { sourceAppText } from '../../utils/sourceApp';
import { pointerMoved } from '../../utils/pointerMoves';

interface Props {
  row: ClipboardRow;
  index: number;
  now: number;
  selected: boolean;
  multiSelect: boolean;
  queued: boolean;
  blurred: boolean;
  copied: boolean;
  sent: boolean;
  telegramPaired: boolean;
  onSelect: (index: number) => void;
  // A press on the row: insert, or in multi-select mode add to or remove from the queue.
  onPress: (row: ClipboardRow) => void;
  onCopy: (row: ClipboardRow) => void;
  onToggleFavorite: (row: ClipboardRow) => void;
  onSend: (row: ClipboardRow) => void;
  onTransformed: (text: string) => void;
}

// Enough for the two lines a preview shows; a long entry is not put in the page whole.
const PREVIEW_CHARACTERS = 400;
const clipped = (content: string | null) => (content ?? '').slice(0, PREVIEW_CHARACTERS);

function rowClass(selected: boolean, multiSelect: boolean, queued: boolean): string {
  const classes = ['magic-menu-item'];
  if (multiSelect) classes.push('is-multiselect');
  if (selected) classes.push('magic-menu-item--selected');
  if (multiSelect && queued) classes.push('magic-menu-item--queued');
  return classes.join(' ');
}

// Presses inside the action area never reach the row, and each click there clicks.
const keepPressFromRow = (event: MouseEvent) => event.stopPropagation();

export const ClipboardRowItem = memo(function ClipboardRowItem(props: Props) {
  const { row, index, selected, multiSelect, queued, blurred, copied, sent } = props;
  const isImage = row.content_type === IMAGE_TYPE;
  return (
    <div
      id={`clipboard-item-${row.id}`}
      className={rowClass(selected, multiSelect, queued)}
      role="option"
      aria-selected={selected}
      onMouseDown={() => props.onPress(row)}
      onMouseMove={(event) => pointerMoved(event) && !selected && props.onSelect(index)}
    >
      <div className="magic-item-left">
        {multiSelect && (
          <input
            type="checkbox"
            aria-label={selectLabel(row.content)}
            checked={queued}
            onMouseDown={keepPressFromRow}
            onChange={() => props.onPress(row)}
          />
        )}
        <span className="magic-item-keyword">{row.content_type}</span>
        <span className="magic-item-name">{sourceAppText(row.source_app)}</span>
      </div>
      <div className={blurred ? 'magic-item-preview blurred-content' : 'magic-item-preview'}>
        {isImage ? <ImagePreview row={row} /> : clipped(row.content)}
      </div>
      <div
        className="magic-item-actions"
        onMouseDown={keepPressFromRow}
        onClickCapture={() => playSound('click_001.ogg')}
      >
        <span className="clipboard-item-age">{entryAge(row.created_at, props.now)}</span>
        {!isImage && <TransformMenu content={row.content} onResult={props.onTransformed} />}
        <button
          type="button"
          className={row.is_favorite ? 'magic-fav-btn favorite' : 'magic-fav-btn'}
          title={row.is_favorite ? 'Unpin Favorite' : 'Pin as Favorite'}
          onClick={() => props.onToggleFavorite(row)}
        >
          <StarIcon filled={row.is_favorite} />
        </button>
        {props.telegramPaired && (
          <button
            type="button"
            className={sent ? 'magic-telegram-btn magic-copy-btn copied' : 'magic-telegram-btn magic-copy-btn'}
            title={sent ? 'Sent!' : 'Send to Telegram'}
            onClick={() => props.onSend(row)}
          >
            {sent ? '✓' : <SendIcon />}
          </button>
        )}
        <button
          type="button"
          className={copied ? 'magic-copy-btn copied' : 'magic-copy-btn'}
          title="Copy to clipboard"
          onClick={() => props.onCopy(row)}
        >
          {copied ? '✓' : '📋'}
        </button>
      </div>
    </div>
  );
});
