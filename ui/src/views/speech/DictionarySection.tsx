import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import { invoke } from '../../bridge';
import { Button } from '../../components/Button';
import { useDebouncedSearch } from '../magicMenu/useDebouncedSearch';
import {
  canAddDictionaryEntry,
  confidencePercent,
  DICTIONARY_TABS,
  dictionaryRequest,
  type DictionaryTab,
} from './speechPageModel';
import type { DictionaryEntry } from './speechTypes';

interface DictionarySectionProps {
  report: (error: unknown, context: string) => void;
}

// The personal dictionary: tabs for all, manual and learned entries, a search, adding a manual
// entry, approving a learned one and deleting any. The list is read again after each change.
export function DictionarySection({ report }: DictionarySectionProps) {
  const [tab, setTab] = useState<DictionaryTab>('all');
  const [query, setQuery] = useState('');
  const [search, setSearch] = useState('');
  const [entries, setEntries] = useState<DictionaryEntry[]>([]);
  const [word, setWord] = useState('');
  const [replacement, setReplacement] = useState('');
  const generation = useRef(0);
  useDebouncedSearch(query, setSearch);

  const reload = useCallback(async () => {
    const asked = ++generation.current;
    try {
      const found = await invoke<DictionaryEntry[]>('speech_get_dictionary', dictionaryRequest(tab, search));
      if (asked === generation.current) setEntries(found);
    } catch (error) {
      if (asked === generation.current) report(error, 'Load dictionary');
    }
  }, [tab, search, report]);

  useEffect(() => {
    void reload();
  }, [reload]);

  const change = async (command: string, args: Record<string, unknown>, context: string) => {
    try {
      await invoke(command, args);
    } catch (error) {
      report(error, context);
      return false;
    }
    await reload();
    return true;
  };

  const add = async (event: FormEvent) => {
    event.preventDefault();
    if (!canAddDictionaryEntry(word, replacement)) return;
    const added = await change(
      'speech_add_dictionary_entry',
      { targetWord: word, replacement, isManual: true },
      'Add dictionary entry',
    );
    if (added) {
      setWord('');
      setReplacement('');
    }
  };

  return (
    <section className="speech-section dict-section" data-testid="speech-dictionary">
      <div className="dict-toolbar">
        <div className="dict-tabs" role="tablist">
          {DICTIONARY_TABS.map((item) => (
            <button
              key={item.value}
              type="button"
              role="tab"
              className={item.value === tab ? 'dict-tab active' : 'dict-tab'}
              aria-selected={item.value === tab}
              data-tab={item.value}
              onClick={() => setTab(item.value)}
            >
              {item.label}
            </button>
          ))}
        </div>
        <input
          className="input dict-search"
          type="text"
          placeholder="Search dictionary..."
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
      </div>
      <form className="dict-add-form" onSubmit={(event) => void add(event)}>
        <input
          className="input dict-word-input"
          placeholder="Heard as (e.g. tavro)"
          aria-label="Heard word"
          value={word}
          onChange={(event) => setWord(event.target.value)}
        />
        <span className="dict-arrow" aria-hidden="true">
          →
        </span>
        <input
          className="input dict-replacement-input"
          placeholder="Replace with (e.g. Tavrelo)"
          aria-label="Replacement"
          value={replacement}
          onChange={(event) => setReplacement(event.target.value)}
        />
        <Button type="submit" size="sm" className="dict-add" disabled={!canAddDictionaryEntry(word, replacement)}>
          Add
        </Button>
      </form>
      {entries.length === 0 ? (
        <div className="empty-state dict-empty">
          <p>No dictionary entries.</p>
        </div>
      ) : (
        <ul className="dict-list">
          {entries.map((entry) => (
            <li key={entry.id} className={entry.is_auto ? 'dict-entry is-auto' : 'dict-entry'} data-word={entry.word}>
              <span className="dict-entry-word">{entry.word}</span>
              <span className="dict-arrow" aria-hidden="true">
                →
              </span>
              <span className="dict-entry-replacement">{entry.replacement}</span>
              <span className="dict-entry-meta">
                {entry.is_auto ? `Learned · ${confidencePercent(entry.confidence)}` : 'Manual'} · {entry.hit_count} hits
              </span>
              {entry.is_auto && (
                <Button
                  variant="secondary"
                  size="sm"
                  className="dict-approve"
                  onClick={() => void change('speech_approve_auto_dictionary', { id: entry.id }, 'Approve entry')}
                >
                  Approve
                </Button>
              )}
              <Button
                variant="danger-ghost"
                size="sm"
                className="dict-delete"
                aria-label={`Delete ${entry.word}`}
                onClick={() => void change('speech_delete_dictionary_entry', { id: entry.id }, 'Delete dictionary entry')}
              >
                🗑
              </Button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
