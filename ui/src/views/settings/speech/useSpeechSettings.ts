import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../../bridge';
import { useToast } from '../../../services/toast';
import { reportError } from '../../../utils/apiError';
import type { SpeechSettings } from './speechSettings';

export type SpeechSettingsLoad =
  | { kind: 'loading' }
  | { kind: 'error'; message: string }
  | { kind: 'loaded'; settings: SpeechSettings };

// How one change reaches the program: by default the whole record, as it stands when the write
// is sent.
export type StoreChange = (settings: SpeechSettings) => Promise<unknown>;

const storeWholeRecord: StoreChange = (settings) => invoke('speech_update_settings', { settings });

// The former values of the changed fields that still show this change: a later change of the
// same row is kept.
function undoOf(current: SpeechSettings, patch: Partial<SpeechSettings>, before: SpeechSettings) {
  const keys = (Object.keys(patch) as (keyof SpeechSettings)[]).filter((key) => current[key] === patch[key]);
  return Object.fromEntries(keys.map((key) => [key, before[key]])) as Partial<SpeechSettings>;
}

// The speech settings, read when the section opens. A change shows at once and is stored at
// once; writes go out one after another, so an earlier write never lands after a later one. A
// failed write puts the row's former value back and reports the caller's error context.
export function useSpeechSettings() {
  const { showToast } = useToast();
  const [load, setLoad] = useState<SpeechSettingsLoad>({ kind: 'loading' });
  const latest = useRef<SpeechSettings | null>(null);
  const writes = useRef<Promise<void>>(Promise.resolve());

  const show = useCallback((settings: SpeechSettings) => {
    latest.current = settings;
    setLoad({ kind: 'loaded', settings });
  }, []);

  useEffect(() => {
    let alive = true;
    invoke<SpeechSettings>('speech_get_settings').then(
      (settings) => {
        if (alive) show(settings);
      },
      (error: unknown) => {
        if (alive) setLoad({ kind: 'error', message: String(error) });
      },
    );
    return () => {
      alive = false;
    };
  }, [show]);

  const change = useCallback(
    (patch: Partial<SpeechSettings>, errorContext: string, store: StoreChange = storeWholeRecord) => {
      const before = latest.current;
      if (!before) return;
      show({ ...before, ...patch });
      writes.current = writes.current.then(async () => {
        try {
          await store(latest.current ?? { ...before, ...patch });
        } catch (error) {
          if (latest.current) show({ ...latest.current, ...undoOf(latest.current, patch, before) });
          reportError(error, showToast, errorContext);
        }
      });
    },
    [show, showToast],
  );

  return { load, change };
}
