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
  onCorrect: (entry: JournalEntry, wrongClaim: string, correction: string) => Promise<boolean>;
}

interface ClaimCorrectionProps {
  onSubmit: (wrongClaim: string, correction: string) => Promise<boolean>;
  onCancel: () => void;
}

// What the journal got wrong and what is true; later journals are told not to repeat it.
function ClaimCorrection({ onSubmit, onCancel }: ClaimCorrectionProps) {
  const [wrongClaim, setWrongClaim] = useState('');
  const [correction, setCorrection] = useState('');
  const [sending, setSending] = useState(false);
  const submit = async () => {
    setSending(true);
    const sent = await onSubmit(wrongClaim.trim(), correction.trim());
    setSending(false);
    if (sent) onCancel();
  };
  return (
    <div className="activity-journal-correction">
      <input
        type="text"
        aria-label="Wrong claim"
        placeholder="What the journal got wrong"
        value={wrongClaim}
        onChange={(event) => setWrongClaim(event.target.value)}
      />
      <input
        type="text"
        aria-label="Correction"
        placeholder="What actually happened"
        value={correction}
        onChange={(event) => setCorrection(event.target.value)}
      />
      <Button
        variant="primary"
        size="sm"
        loading={sending}
        disabled={!wrongClaim.trim() || !correction.trim()}
        onClick={() => void submit()}
      >
        Submit correction
      </Button>
      <Button variant="ghost" size="sm" onClick={onCancel}>
        Cancel
      </Button>
    </div>
  );
}

// One journal: its text rendered as markdown, or a text area while it is being edited.
export function JournalEntryDialog({ entry, onClose, onCopy, onSave, onDelete, onCorrect }: JournalEntryDialogProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const [correcting, setCorrecting] = useState(false);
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
        {correcting && (
          <ClaimCorrection
            onSubmit={(wrongClaim, correction) => onCorrect(entry, wrongClaim, correction)}
            onCancel={() => setCorrecting(false)}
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
            <Button variant="secondary" size="sm" disabled={correcting} onClick={() => setCorrecting(true)}>
              Correct a claim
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
