import { useState } from 'react';
import { DEFAULT_TAG_COLOR } from './tagColors';

interface Props {
  tags: readonly string[];
  colors: ReadonlyMap<string, string>;
  adding: boolean;
  onAdd: (tag: string) => void;
  onRemove: (tag: string) => void;
  onDoneAdding: () => void;
}

// An entry's tags in their colours, each removable, and the field that adds one.
export function TagChips({ tags, colors, adding, onAdd, onRemove, onDoneAdding }: Props) {
  const [text, setText] = useState('');
  const finish = () => {
    setText('');
    onDoneAdding();
  };
  if (tags.length === 0 && !adding) return null;
  return (
    <div className="clipboard-entry-tags">
      {tags.map((tag) => (
        <span key={tag} className="clipboard-tag" style={{ borderColor: colors.get(tag) ?? DEFAULT_TAG_COLOR }}>
          <span className="clipboard-tag-dot" style={{ background: colors.get(tag) ?? DEFAULT_TAG_COLOR }} />
          {tag}
          <button type="button" aria-label={`Remove tag ${tag}`} title="Remove tag" onClick={() => onRemove(tag)}>
            ×
          </button>
        </span>
      ))}
      {adding && (
        <input
          className="input clipboard-tag-input"
          aria-label="New tag"
          placeholder="New tag, Enter to add"
          autoFocus
          value={text}
          onChange={(event) => setText(event.target.value)}
          onBlur={finish}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && text.trim() !== '') {
              event.preventDefault();
              onAdd(text.trim());
              finish();
            } else if (event.key === 'Escape') {
              event.preventDefault();
              finish();
            }
          }}
        />
      )}
    </div>
  );
}
