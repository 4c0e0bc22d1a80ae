import type { SectionProps } from '../types';
import { speechText } from './speechTexts';
import type { SpeechSettings } from './speechSettings';
import { SpeechMicAndReadAloudRows } from './SpeechMicAndReadAloudRows';
import { SpeechRefinementRows } from './SpeechRefinementRows';
import { SpeechRetentionRows } from './SpeechRetentionRows';
import type { SpeechRowsProps } from './SpeechRowControls';
import { SpeechShortcutRows } from './SpeechShortcutRows';
import { SpeechSoundAndMemoryRows } from './SpeechSoundAndMemoryRows';
import { useSpeechSettings, type StoreChange } from './useSpeechSettings';
import './speech.css';

// The speech rows of the Audio section: read when the section opens, each change stored at once.
export function SpeechRows({ t, language }: SectionProps) {
  const text = speechText(language);
  const { load, change } = useSpeechSettings();

  if (load.kind === 'loading') return <p className="settings-section-description">{text('loading')}</p>;
  if (load.kind === 'error')
    return (
      <p className="settings-section-description speech-settings-error" role="alert">
        {text('loadFailed', load.message)}
      </p>
    );

  const rows: SpeechRowsProps = {
    t,
    text,
    settings: load.settings,
    change: (patch: Partial<SpeechSettings>, rowLabel: string, store?: StoreChange) =>
      change(patch, text('saveFailed', rowLabel), store),
  };
  return (
    <div className="speech-settings" data-testid="speech-settings">
      <h4 className="speech-settings-heading">{text('voiceHeading')}</h4>
      <SpeechShortcutRows {...rows} />
      <SpeechRefinementRows {...rows} />
      <SpeechSoundAndMemoryRows {...rows} />
      <SpeechMicAndReadAloudRows {...rows} />
      <SpeechRetentionRows {...rows} />
    </div>
  );
}
