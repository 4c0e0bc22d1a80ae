import { useState } from 'react';
import { Button } from '../../components/Button';
import { ModalDialog } from '../../components/ModalDialog';
import { useBackdropDismiss } from '../../components/useBackdropDismiss';
import { renderMarkdown } from '../../markdown';
import { cardEmoji, cardTitle, type JournalEntry } from './journalModel';

export interface JournalEntryDialogProps {
  entry: JournalEntry;
  onClose: () => void;
  onCopy: (entry: JournalEntry) => void;
  onSave: (entry: JournalEntry, text: string) => Promise<boolean>;
  onDelete: (entry: JournalEntry) => void;
}

// One journal: its text rendered as markdown, or a text area while it is being edited.
export function JournalEntryDialog({ entry, onClose, onCopy, onSave, onDelete }: JournalEntryDialogProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const backdrop = useBackdropDismiss(onClose);

  const save = async () => {
    if (draft === null) return;
    setSaving(true);
    const saved = await onSave(entry, draft);
    setSaving(false);
    if (saved) setDraft(null);
  };

  return (
    <ModalDialog
      title={`${cardEmoji(entry)} ${cardTitle(entry)}`}
      className="activity-journal-dialog"
      closeLabel="Close"
      onClose={onClose}
      backdropHandlers={backdrop}
    >
      <div className="modal-body">
        <div className="activity-journal-meta activity-muted">
          {entry.date} · {entry.timestamp}
        </div>
        {draft === null ? (
          <div className="activity-journal-body">{renderMarkdown(entry.rawText)}</div>
        ) : (
          <textarea
            className="activity-journal-editor"
            aria-label="Journal text"
            value={draft}
            onChange={(event) => setDraft(event.target.value)}
          />
        )}
      </div>
      <div className="modal-footer activity-journal-actions">
        {draft === null ? (
          <>
            <Button variant="secondary" size="sm" onClick={() => onCopy(entry)}>
              Copy
            </Button>
            <Button variant="secondary" size="sm" onClick={() => setDraft(entry.rawText)}>
              Edit
            </Button>
            <Button variant="danger-ghost" size="sm" onClick={() => onDelete(entry)}>
              Delete
            </Button>
          </>
        ) : (
          <>
            <Button variant="primary" size="sm" loading={saving} onClick={() => void save()}>
              Save
            </Button>
            <Button variant="ghost" size="sm" onClick={() => setDraft(null)}>
              Cancel
            </Button>
          </>
        )}
      </div>
    </ModalDialog>
  );
}
