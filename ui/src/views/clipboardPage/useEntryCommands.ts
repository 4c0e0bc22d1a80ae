import { useCallback, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { SnippetRecord } from '../frame/frameState';
import { draftFromContent } from './draftSnippet';
import type { HistoryEntry } from './historyTypes';
import { movedPinOrder, type PinMove } from './pinOrder';

interface Options {
  rows: readonly HistoryEntry[];
  modelOnline: boolean;
  onDraftSnippet: (draft: SnippetRecord) => void;
  // Blur list changes are not announced: the page reads the list again after one.
  reloadBlur: () => void;
  report: (error: unknown, context: string) => void;
}

const RECOMMENDATION_PREFIX = 'recommendation:';
export const entryDraftKey = (id: number) => `entry:${id}`;
export const recommendationDraftKey = (hash: string) => RECOMMENDATION_PREFIX + hash;
// The cluster hash of the recommendation a draft is being made of, if it is one.
export const draftedRecommendation = (drafting: string | null) =>
  drafting?.startsWith(RECOMMENDATION_PREFIX) ? drafting.slice(RECOMMENDATION_PREFIX.length) : null;

// The commands that change one entry. The program announces each history change with
// "clipboard-updated", on which the page reloads its rows.
export function useEntryCommands(options: Options) {
  const latest = useRef(options);
  latest.current = options;
  // What a draft is being made of: an entry ("entry:" + id) or a recommendation ("recommendation:"
  // + its cluster hash).
  const [drafting, setDrafting] = useState<string | null>(null);

  const attempt = useCallback(async (context: string, run: () => Promise<unknown>): Promise<boolean> => {
    try {
      await run();
      return true;
    } catch (error) {
      latest.current.report(error, context);
      return false;
    }
  }, []);

  const save = useCallback(
    (entry: HistoryEntry, content: string) =>
      attempt('Failed to update entry', () => invoke('update_clipboard_entry_cmd', { id: entry.id, content })),
    [attempt],
  );

  const remove = useCallback(
    (entry: HistoryEntry) => {
      playSound('drop_001.ogg');
      void attempt('Failed to delete entry', () => invoke('delete_clipboard_entry', { id: entry.id }));
    },
    [attempt],
  );

  const addTag = useCallback(
    (entry: HistoryEntry, tag: string) =>
      void attempt('Failed to add tag', () => invoke('add_clipboard_tag', { entryId: entry.id, tag })),
    [attempt],
  );

  const removeTag = useCallback(
    (entry: HistoryEntry, tag: string) =>
      void attempt('Failed to remove tag', () => invoke('remove_clipboard_tag', { entryId: entry.id, tag })),
    [attempt],
  );

  const movePin = useCallback(
    (entry: HistoryEntry, move: PinMove) => {
      const orderedIds = movedPinOrder(latest.current.rows, entry.id, move);
      if (orderedIds === null) return;
      void attempt('Failed to reorder favorites', () => invoke('reorder_clipboard_pins', { orderedIds }));
    },
    [attempt],
  );

  const toggleBlur = useCallback(
    async (entry: HistoryEntry) => {
      const done = await attempt('Failed to change blur', () =>
        invoke('toggle_blur_item', { itemType: 'clipboard', itemId: String(entry.id) }),
      );
      if (done) latest.current.reloadBlur();
    },
    [attempt],
  );

  const openInEditor = useCallback(
    (entry: HistoryEntry) =>
      void attempt('Failed to open editor', () => invoke('open_clipboard_in_editor', { id: entry.id })),
    [attempt],
  );

  const draftText = useCallback(async (text: string, key: string) => {
    setDrafting(key);
    try {
      const record = await draftFromContent(text, latest.current.modelOnline);
      latest.current.onDraftSnippet(record);
    } finally {
      setDrafting(null);
    }
  }, []);
  const draft = useCallback(
    (entry: HistoryEntry) => void draftText(entry.content ?? '', entryDraftKey(entry.id)),
    [draftText],
  );

  return { drafting, draftText, save, remove, addTag, removeTag, movePin, toggleBlur, openInEditor, draft };
}
