import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke, listen, type UnlistenFn } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { Group, Recommendation, SnippetSummary } from './types';

const asList = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

const LIBRARY_EVENTS = ['tavrelo:snippets-updated', 'tavrelo:groups-updated'];

// Snippets, groups and suggestions as the program has them. Loads overlap (events, focus and
// writes all reload), so an answer older than one already shown is dropped.
export function useSnippetLibrary(showToast: ShowToast) {
  const [snippets, setSnippets] = useState<SnippetSummary[]>([]);
  const [groups, setGroups] = useState<Group[]>([]);
  const [recommendations, setRecommendations] = useState<Recommendation[]>([]);
  const [loaded, setLoaded] = useState(false);
  const librarySeq = useRef(0);
  const groupsSeq = useRef(0);
  const suggestionsSeq = useRef(0);

  const reloadRecommendations = useCallback(async () => {
    const seq = ++suggestionsSeq.current;
    try {
      const found = asList<Recommendation>(await invoke('get_recommendations_cmd'));
      if (seq === suggestionsSeq.current) setRecommendations(found);
    } catch (error) {
      reportError(error, showToast, 'Failed to load snippet recommendations');
    }
  }, [showToast]);

  const reloadGroups = useCallback(async () => {
    const seq = ++groupsSeq.current;
    try {
      const found = asList<Group>(await invoke('get_groups'));
      if (seq === groupsSeq.current) setGroups(found);
    } catch (error) {
      reportError(error, showToast, 'Failed to load snippets or groups');
    }
  }, [showToast]);

  const reload = useCallback(async () => {
    const seq = ++librarySeq.current;
    const groupSeq = ++groupsSeq.current;
    try {
      const [foundSnippets, foundGroups] = await Promise.all([invoke('get_snippet_summaries'), invoke('get_groups')]);
      if (seq === librarySeq.current) setSnippets(asList<SnippetSummary>(foundSnippets));
      if (groupSeq === groupsSeq.current) setGroups(asList<Group>(foundGroups));
    } catch (error) {
      reportError(error, showToast, 'Failed to load snippets or groups');
    } finally {
      if (seq === librarySeq.current) setLoaded(true);
    }
    await reloadRecommendations();
  }, [showToast, reloadRecommendations]);

  const latestReload = useRef(reload);
  latestReload.current = reload;
  useEffect(() => {
    let active = true;
    const stops: UnlistenFn[] = [];
    for (const event of LIBRARY_EVENTS) {
      listen(event, () => void latestReload.current()).then(
        (stop) => (active ? stops.push(stop) : stop()),
        (error: unknown) => console.error(`Failed to listen for ${event}:`, error),
      );
    }
    return () => {
      active = false;
      for (const stop of stops) stop();
    };
  }, []);

  return { snippets, groups, setGroups, recommendations, loaded, reload, reloadGroups, reloadRecommendations };
}
