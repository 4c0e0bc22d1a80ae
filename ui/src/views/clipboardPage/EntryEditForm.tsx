import { useState } from 'react';

interface Props {
  initial: string;
  onSave: (content: string) => Promise<boolean>;
  onCancel: () => void;
}

// The entry's text in a field; Save stores it, Escape or Cancel leaves it as it was.
export function EntryEditForm({ initial, onSave, onCancel }: Props) {
  const [text, setText] = useState(initial);
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setSaving(true);
    const stored = await onSave(text);
    setSaving(false);
    if (stored) onCancel();
  };
  return (
    <div className="clipboard-entry-edit">
      <textarea
        className="textarea"
        aria-label="Entry text"
        autoFocus
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') onCancel();
          if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) void save();
        }}
      />
      <div className="clipboard-entry-edit-actions">
        <button type="button" className="btn btn-secondary btn-sm" onClick={onCancel}>
          Cancel
        </button>
        <button type="button" className="btn btn-primary btn-sm" disabled={saving} onClick={() => void save()}>
          Save
        </button>
      </div>
    </div>
  );
}
