import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import type { SettingsValues, ValueName } from './types';
import { DEFAULT_VALUES, SECTION_READS, VALUE_READS, type ValueRead } from './valueReads';

export interface SettingsValuesState {
  values: SettingsValues;
  // The values as the next render shows them, for a Save that runs before that render.
  latest: () => SettingsValues;
  // The values read successfully or changed on the page: the only ones the Save batch writes.
  known: () => ReadonlySet<ValueName>;
  update: (patch: Partial<SettingsValues>) => void;
  reload: () => void;
}

const withoutNames = (patch: Partial<SettingsValues>, names: ReadonlySet<ValueName>) =>
  Object.fromEntries(Object.entries(patch).filter(([name]) => !names.has(name as ValueName))) as Partial<SettingsValues>;

// The page's values: every read is sent at once and applied when it answers. Answers that arrive
// together are shown together, once per frame, so the sections render once rather than once per
// answer. An answer from an earlier load, or for a value changed on the page since this load
// began, is dropped, so a late read never undoes what the user just did.
export function useSettingsValues(): SettingsValuesState {
  const [values, setValues] = useState<SettingsValues>(DEFAULT_VALUES);
  const known = useRef(new Set<ValueName>());
  const changedSinceLoad = useRef(new Set<ValueName>());
  const generation = useRef(0);
  // Answers waiting for the next frame; `read` is set for a successful read, which makes its
  // value known.
  const answered = useRef<{ name: ValueName; patch: Partial<SettingsValues>; read: boolean }[]>([]);
  const frame = useRef<number | null>(null);
  const latest = useRef<SettingsValues>(DEFAULT_VALUES);

  const show = useCallback((patch: Partial<SettingsValues>) => {
    latest.current = { ...latest.current, ...patch };
    setValues(latest.current);
  }, []);

  // A value counts as known once it is shown: a Save between an answer and its frame leaves it
  // out rather than writing the default still on screen.
  const showAnswered = useCallback(() => {
    frame.current = null;
    const fresh = answered.current.filter(({ name }) => !changedSinceLoad.current.has(name));
    answered.current = [];
    for (const { name, read } of fresh) if (read) known.current.add(name);
    show(withoutNames(Object.assign({}, ...fresh.map(({ patch }) => patch)), changedSinceLoad.current));
  }, [show]);

  const load = useCallback(() => {
    const current = ++generation.current;
    changedSinceLoad.current = new Set();
    answered.current = [];
    const stale = (read: ValueRead) => generation.current !== current || changedSinceLoad.current.has(read.name);
    const apply = (name: ValueName, patch: Partial<SettingsValues>, read: boolean) => {
      answered.current.push({ name, patch, read });
      frame.current ??= requestAnimationFrame(showAnswered);
    };
    const send = (read: ValueRead) =>
      invoke(read.command, read.args).then(
        (answer) => {
          if (stale(read)) return;
          const patch = read.apply(answer);
          apply(read.name, patch, true);
          read.after?.(patch);
        },
        (error: unknown) => {
          console.error(`Failed to load setting ${read.name}:`, error);
          if (!stale(read) && read.onFailure) apply(read.name, read.onFailure, false);
        },
      );
    VALUE_READS.forEach(send);
    SECTION_READS.forEach(send);
  }, [showAnswered]);

  useEffect(() => {
    load();
    return () => {
      generation.current += 1;
      if (frame.current !== null) cancelAnimationFrame(frame.current);
      frame.current = null;
    };
  }, [load]);

  const update = useCallback((patch: Partial<SettingsValues>) => {
    for (const name of Object.keys(patch) as ValueName[]) {
      known.current.add(name);
      changedSinceLoad.current.add(name);
    }
    show(patch);
  }, [show]);

  const knownNow = useCallback(() => new Set(known.current), []);
  const latestNow = useCallback(() => latest.current, []);
  return { values, latest: latestNow, known: knownNow, update, reload: load };
}
