import { useMemo, useState } from 'react';
import { dialog, invoke } from '../../bridge';
import { Button } from '../../components/Button';
import { trackUiAnalytics } from '../../services/analytics/trackUiAnalytics';
import { useToast } from '../../services/toast';
import type { LanguagePageProps } from '../frame/pageProps';
import { JournalCard } from './JournalCard';
import { JournalEntryDialog } from './JournalEntryDialog';
import {
  codePointCount,
  DEFAULT_JOURNAL_LANGUAGE,
  DEFAULT_JOURNAL_TONE,
  JOURNAL_LANGUAGES,
  JOURNAL_TONES,
  type JournalEntry,
} from './journalModel';
import { useJournalEntries } from './useJournalEntries';
import { useJournalGeneration } from './useJournalGeneration';
import { useJournalPreference } from './useJournalPreference';
import { copyText } from '../../services/clipboard';
import { activityErrorText, NO_ACTIVITY_HINT } from '../../utils/activityErrors';

const journalUsage = (action: string, entry: JournalEntry) =>
  trackUiAnalytics({
    feature: 'journal',
    action,
    surface: 'journal',
    characterCount: codePointCount(entry.rawText),
    sourceNamespace: 'journal',
    sourceIdentifier: entry.id,
  });

interface PreferencePickerProps {
  label: string;
  name: string;
  options: readonly string[];
  fallback: string;
}

function PreferencePicker({ label, name, options, fallback }: PreferencePickerProps) {
  const [value, choose] = useJournalPreference(name, fallback);
  const { showToast } = useToast();
  const choices = options.includes(value) ? options : [value, ...options];
  return (
    <label className="activity-journal-picker">
      <span className="activity-muted">{label}</span>
      <select
        className="activity-journal-select"
        value={value}
        onChange={(event) => choose(event.target.value).catch((error: unknown) => showToast(error, 'error'))}
      >
        {choices.map((choice) => (
          <option key={choice} value={choice}>
            {choice}
          </option>
        ))}
      </select>
    </label>
  );
}

// The written daily journals: search, a date prefix filter, one dialog per entry, and a new generation.
export default function JournalPage(_props: LanguagePageProps) {
  const [search, setSearch] = useState('');
  const [dateFilter, setDateFilter] = useState('');
  const filter = useMemo(() => ({ search, dateFilter }), [search, dateFilter]);
  const { entries, loading, error, noActivity, reload } = useJournalEntries(filter);
  const generation = useJournalGeneration(() => void reload());
  const [open, setOpen] = useState<JournalEntry | null>(null);
  const { showToast } = useToast();

  const openEntry = (entry: JournalEntry) => {
    setOpen(entry);
    void journalUsage('journal_opened', entry);
  };

  const copy = async (entry: JournalEntry) => {
    try {
      await copyText(entry.rawText);
    } catch (failure) {
      showToast(activityErrorText(failure), 'error');
      return;
    }
    showToast('Copied to clipboard', 'success');
    void journalUsage('journal_copied', entry);
  };

  const save = async (entry: JournalEntry, text: string) => {
    try {
      await invoke('update_journal_entry', { id: entry.id, newText: text });
    } catch (failure) {
      showToast(activityErrorText(failure), 'error');
      return false;
    }
    setOpen({ ...entry, rawText: text });
    await reload();
    return true;
  };

  const correct = async (entry: JournalEntry, wrongClaim: string, correction: string) => {
    try {
      await invoke('submit_journal_correction', {
        journalId: entry.id,
        correctionType: 'claim',
        oldValue: wrongClaim,
        newValue: correction,
      });
    } catch (failure) {
      showToast(activityErrorText(failure), 'error');
      return false;
    }
    showToast('Correction saved', 'success');
    return true;
  };

  const remove = async (entry: JournalEntry) => {
    if (!(await dialog.confirm('Delete this journal entry?', { kind: 'warning' }))) return;
    try {
      await invoke('delete_journal_entry', { id: entry.id });
    } catch (failure) {
      showToast(activityErrorText(failure), 'error');
      return;
    }
    setOpen(null);
    await reload();
  };

  return (
    <div className="activity-panel activity-journal" data-page="journal" data-view="JournalPage">
      <div className="activity-toolbar activity-journal-toolbar">
        <input
          className="activity-journal-search"
          type="search"
          placeholder="Search journals"
          aria-label="Search journals"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <input
          className="activity-journal-date-filter"
          type="text"
          placeholder="YYYY-MM-DD"
          aria-label="Date filter"
          value={dateFilter}
          onChange={(event) => setDateFilter(event.target.value)}
        />
        <PreferencePicker
          label="Language"
          name="journal_language"
          options={JOURNAL_LANGUAGES}
          fallback={DEFAULT_JOURNAL_LANGUAGE}
        />
        <PreferencePicker label="Tone" name="journal_tone" options={JOURNAL_TONES} fallback={DEFAULT_JOURNAL_TONE} />
        <Button
          size="sm"
          disabled={generation.generating}
          loading={generation.generating}
          onClick={() => void generation.generate()}
        >
          Generate now
        </Button>
      </div>
      {generation.error && <div className="activity-error activity-journal-generation-error">{generation.error}</div>}
      {error && <div className="activity-error">{error}</div>}
      {!error && !loading && entries.length === 0 && (
        <div className="activity-empty">
          No journal entries yet.
          {noActivity && <p className="activity-muted">{NO_ACTIVITY_HINT}</p>}
        </div>
      )}
      <div className="activity-journal-list">
        {entries.map((entry) => (
          <JournalCard key={entry.id} entry={entry} onOpen={openEntry} />
        ))}
      </div>
      {open && (
        <JournalEntryDialog
          entry={open}
          onClose={() => setOpen(null)}
          onCopy={(entry) => void copy(entry)}
          onSave={save}
          onDelete={(entry) => void remove(entry)}
          onCorrect={correct}
        />
      )}
    </div>
  );
}
