import type { MouseEvent, ReactNode } from 'react';
import { playSound } from '../../services/sound';
import { SendIcon, StarIcon } from '../clipboardMenu/icons';
import { IMAGE_TYPE } from '../clipboardMenu/types';
import type { EntryHandlers, EntryState } from './entryHandlers';
import type { HistoryEntry } from './historyTypes';

interface Props {
  entry: HistoryEntry;
  state: EntryState;
  handlers: EntryHandlers;
  onEdit: () => void;
  onAddTag: () => void;
}

function ActionButton(props: {
  label: string;
  title?: string;
  id?: string;
  className?: string;
  disabled?: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      id={props.id}
      className={`clipboard-action-btn ${props.className ?? ''}`.trim()}
      aria-label={props.label}
      title={props.title ?? props.label}
      disabled={props.disabled}
      onClick={props.onClick}
    >
      {props.children}
    </button>
  );
}

// A click anywhere among the buttons clicks, and never reaches the card (a queue toggle).
const keepFromCard = (event: MouseEvent) => event.stopPropagation();

// The buttons of one entry. Text edits, the external editor and drafts apply to text entries only.
export function EntryActions({ entry, state, handlers, onEdit, onAddTag }: Props) {
  const isImage = entry.content_type === IMAGE_TYPE;
  return (
    <div className="clipboard-entry-actions" onClick={keepFromCard} onClickCapture={() => playSound('click_001.ogg')}>
      <ActionButton
        label={entry.is_favorite ? 'Unpin Favorite' : 'Pin as Favorite'}
        className={entry.is_favorite ? 'favorite' : ''}
        onClick={() => handlers.toggleFavorite(entry)}
      >
        <StarIcon filled={entry.is_favorite} />
      </ActionButton>
      {entry.is_favorite && (state.canMoveUp || state.canMoveDown) && (
        <>
          <ActionButton label="Move up" disabled={!state.canMoveUp} onClick={() => handlers.movePin(entry, -1)}>
            ▲
          </ActionButton>
          <ActionButton label="Move down" disabled={!state.canMoveDown} onClick={() => handlers.movePin(entry, 1)}>
            ▼
          </ActionButton>
        </>
      )}
      <ActionButton
        label="Copy to clipboard"
        className={state.copied ? 'copied' : ''}
        onClick={() => handlers.copy(entry)}
      >
        {state.copied ? '✓' : '📋'}
      </ActionButton>
      {!isImage && (
        <>
          <ActionButton label="Edit" onClick={onEdit}>
            ✏️
          </ActionButton>
          <ActionButton label="Open in editor" onClick={() => handlers.openInEditor(entry)}>
            ↗
          </ActionButton>
          <ActionButton
            label="Draft snippet"
            title={state.drafting ? 'Drafting…' : 'Draft snippet'}
            disabled={state.drafting}
            onClick={() => handlers.draft(entry)}
          >
            {state.drafting ? <span className="spinner clipboard-spinner" aria-hidden="true" /> : '✨'}
          </ActionButton>
        </>
      )}
      <ActionButton label="Add tag" onClick={onAddTag}>
        🏷️
      </ActionButton>
      <ActionButton
        label={state.blurListed ? 'Remove blur' : 'Blur entry'}
        className={state.blurListed ? 'active' : ''}
        onClick={() => handlers.toggleBlur(entry)}
      >
        🙈
      </ActionButton>
      {state.telegram && (
        <ActionButton
          id={`telegram-entry-${entry.id}`}
          label="Send to Telegram"
          title={state.sent ? 'Sent!' : 'Send to Telegram'}
          className={state.sent ? 'copied' : ''}
          onClick={() => handlers.send(entry)}
        >
          {state.sent ? '✓' : <SendIcon />}
        </ActionButton>
      )}
      <ActionButton label="Delete" className="danger" onClick={() => handlers.remove(entry)}>
        🗑️
      </ActionButton>
    </div>
  );
}
