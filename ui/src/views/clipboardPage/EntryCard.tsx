import { memo, useState } from 'react';
import { entryAge } from '../clipboardMenu/entryAge';
import { ImagePreview } from '../clipboardMenu/ImagePreview';
import { selectLabel } from '../clipboardMenu/labels';
import { IMAGE_TYPE } from '../clipboardMenu/types';
import { EntryActions } from './EntryActions';
import { EntryEditForm } from './EntryEditForm';
import type { EntryHandlers, EntryState } from './entryHandlers';
import type { HistoryEntry } from './historyTypes';
import { usesText } from './pageTexts';
import { TagChips } from './TagChips';
import { sourceAppText } from '../../utils/sourceApp';

interface Props {
  entry: HistoryEntry;
  state: EntryState;
  handlers: EntryHandlers;
  now: number;
  tagColors: ReadonlyMap<string, string>;
}

// A card is drawn again only when something it shows changed; its state is built afresh at each
// render of the list.
function sameCard(before: Props, after: Props): boolean {
  const keys = Object.keys(after.state) as (keyof EntryState)[];
  return (
    before.entry === after.entry &&
    before.handlers === after.handlers &&
    before.now === after.now &&
    before.tagColors === after.tagColors &&
    keys.every((key) => before.state[key] === after.state[key])
  );
}

// Enough for the lines a card shows; a long entry is not put in the page whole.
const PREVIEW_CHARACTERS = 1200;

function cardClass(state: EntryState): string {
  const classes = ['clipboard-entry'];
  if (state.multiSelect) classes.push('is-multiselect');
  if (state.multiSelect && state.queued) classes.push('clipboard-entry--queued');
  return classes.join(' ');
}

// The entry's content, always as text (a rich-text entry's HTML is never drawn), blurred while it
// is on the blur list and not revealed.
function EntryPreview({ entry, state, onReveal }: { entry: HistoryEntry; state: EntryState; onReveal: () => void }) {
  const preview =
    entry.content_type === IMAGE_TYPE ? (
      <ImagePreview row={entry} />
    ) : (
      (entry.content ?? '').slice(0, PREVIEW_CHARACTERS)
    );
  return (
    <div className="clipboard-entry-body">
      <div className={state.blurred ? 'clipboard-entry-preview blurred-content' : 'clipboard-entry-preview'}>
        {preview}
      </div>
      {state.blurListed && (
        <button type="button" className="clipboard-reveal-btn" aria-pressed={!state.blurred} onClick={onReveal}>
          {state.blurred ? '👁️ Reveal' : '🙈 Hide'}
        </button>
      )}
    </div>
  );
}

export const EntryCard = memo(function EntryCard({ entry, state, handlers, now, tagColors }: Props) {
  const [editing, setEditing] = useState(false);
  const [addingTag, setAddingTag] = useState(false);
  return (
    <li
      id={`clipboard-entry-${entry.id}`}
      className={cardClass(state)}
      data-entry-id={entry.id}
      onClick={state.multiSelect ? () => handlers.toggleQueued(entry) : undefined}
    >
      <div className="clipboard-entry-head">
        {state.multiSelect && (
          <input
            type="checkbox"
            aria-label={selectLabel(entry.content)}
            checked={state.queued}
            onClick={(event) => event.stopPropagation()}
            onChange={() => handlers.toggleQueued(entry)}
          />
        )}
        <span className="clipboard-entry-type">{entry.content_type}</span>
        <span className="clipboard-entry-app">{sourceAppText(entry.source_app)}</span>
        <span className="clipboard-entry-meta">
          {usesText(entry.use_count)} · <span className="clipboard-item-age">{entryAge(entry.created_at, now)}</span>
        </span>
        <EntryActions
          entry={entry}
          state={state}
          handlers={handlers}
          onEdit={() => setEditing(true)}
          onAddTag={() => setAddingTag(true)}
        />
      </div>
      {editing ? (
        <EntryEditForm
          initial={entry.content ?? ''}
          onSave={(content) => handlers.save(entry, content)}
          onCancel={() => setEditing(false)}
        />
      ) : (
        <EntryPreview entry={entry} state={state} onReveal={() => handlers.toggleReveal(entry)} />
      )}
      <TagChips
        tags={entry.tags ?? []}
        colors={tagColors}
        adding={addingTag}
        onAdd={(tag) => handlers.addTag(entry, tag)}
        onRemove={(tag) => handlers.removeTag(entry, tag)}
        onDoneAdding={() => setAddingTag(false)}
      />
    </li>
  );
}, sameCard);
