import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import type { SettingsValues, ValueName } from './types';
import { DEFAULT_VALUES, SECTION_READS, VALUE_READS, type ValueRead } from './valueReads';

export interface SettingsValuesState {
  values: SettingsValues;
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
  const answered = useRef<Partial<SettingsValues>[]>([]);
  const frame = useRef<number | null>(null);

  const showAnswered = useCallback(() => {
    frame.current = null;
    const patch = withoutNames(Object.assign({}, ...answered.current), changedSinceLoad.current);
    answered.current = [];
    setValues((previous) => ({ ...previous, ...patch }));
  }, []);

  const load = useCallback(() => {
    const current = ++generation.current;
    changedSinceLoad.current = new Set();
    answered.current = [];
    const stale = (read: ValueRead) => generation.current !== current || changedSinceLoad.current.has(read.name);
    const apply = (patch: Partial<SettingsValues>) => {
      answered.current.push(patch);
      frame.current ??= requestAnimationFrame(showAnswered);
    };
    const send = (read: ValueRead) =>
      invoke(read.command, read.args).then(
        (answer) => {
          if (stale(read)) return;
          const patch = read.apply(answer);
          known.current.add(read.name);
          apply(patch);
          read.after?.(patch);
        },
        (error: unknown) => {
          console.error(`Failed to load setting ${read.name}:`, error);
          if (!stale(read) && read.onFailure) apply(read.onFailure);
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
    setValues((previous) => ({ ...previous, ...patch }));
  }, []);

  const knownNow = useCallback(() => new Set(known.current), []);
  return { values, known: knownNow, update, reload: load };
}
