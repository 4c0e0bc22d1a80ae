import { cardEmoji, cardTitle, type JournalEntry } from './journalModel';

export function JournalCard({ entry, onOpen }: { entry: JournalEntry; onOpen: (entry: JournalEntry) => void }) {
  return (
    <button type="button" className="activity-journal-card" data-id={entry.id} onClick={() => onOpen(entry)}>
      <span className="activity-journal-emoji" aria-hidden="true">
        {cardEmoji(entry)}
      </span>
      <span className="activity-journal-card-text">
        <span className="activity-journal-title">{cardTitle(entry)}</span>
        <span className="activity-journal-when activity-muted">
          <span className="activity-journal-date">{entry.date}</span> ·{' '}
          <span className="activity-journal-time">{entry.timestamp}</span>
        </span>
      </span>
    </button>
  );
}
