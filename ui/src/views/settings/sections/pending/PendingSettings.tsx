import { useEffect, useState } from 'react';
import { invoke } from '../../../../bridge';
import type { Translator } from '../../../../i18n';
import '../sections.css';
import {
  PENDING_NOTES,
  PENDING_PREFERENCES,
  type PendingOwnerId,
  type PendingPreference,
} from './pendingPreferences';

export const PENDING_LINE = 'This section is not built yet.';
export const SECRET_MASK = '••••••';
const NOTHING_SHOWN = '—';

// The stored text, or the section's default when nothing (or an empty text) is stored.
export function shownValue(preference: PendingPreference, stored: string | null | undefined): string {
  const hasStored = typeof stored === 'string' && stored !== '';
  if (preference.secret) return hasStored ? SECRET_MASK : NOTHING_SHOWN;
  const text = hasStored ? stored : preference.defaultValue;
  return text === '' ? NOTHING_SHOWN : text;
}

// What an unbuilt section will edit, read-only: each preference with its stored text or default.
// It adds nothing to the Save batch.
export function PendingSettings({ owner, t }: { owner: PendingOwnerId; t: Translator }) {
  const preferences = PENDING_PREFERENCES[owner];
  const note = PENDING_NOTES[owner];
  const [stored, setStored] = useState<Readonly<Record<string, string | null>>>({});

  useEffect(() => {
    let alive = true;
    for (const { key } of preferences) {
      invoke<string | null>('get_preference', { key }).then(
        (value) => {
          if (alive) setStored((current) => ({ ...current, [key]: value }));
        },
        (error: unknown) => console.error(`Failed to read ${key}:`, error),
      );
    }
    return () => {
      alive = false;
    };
  }, [preferences]);

  return (
    <div data-pending-owner={owner}>
      {preferences.length > 0 && (
        <dl className="pending-settings">
          {preferences.map((preference) => (
            <div key={preference.key} className="pending-settings-row">
              <dt>{preference.label}</dt>
              <dd>{shownValue(preference, stored[preference.key])}</dd>
            </div>
          ))}
        </dl>
      )}
      {note && <p className="pending-settings-note">{t(note)}</p>}
      <p className="pending-settings-line">{PENDING_LINE}</p>
    </div>
  );
}
