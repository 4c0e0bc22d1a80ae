import { IDLE_TIMEOUTS, RAM_THRESHOLDS, SOUND_PACKS } from './speechSettings';
import { SpeechNumberRow, SpeechSelectRow, SpeechSwitchRow, type SpeechRowsProps } from './SpeechRowControls';

// The interaction sounds of a voice session, and when the refinement model leaves memory.
export function SpeechSoundAndMemoryRows(props: SpeechRowsProps) {
  return (
    <>
      <SpeechSelectRow {...props} field="soundpack" label="soundPack" options={SOUND_PACKS} />
      <SpeechSwitchRow {...props} field="interaction_sounds_enabled" label="interactionSounds" hint="interactionSoundsHint" />
      <SpeechSwitchRow {...props} field="smart_ram_enabled" label="smartRam" hint="smartRamHint" />
      <SpeechSelectRow {...props} field="idle_timeout" label="idleTimeout" options={IDLE_TIMEOUTS} />
      <SpeechNumberRow
        {...props}
        field="ram_threshold"
        label="ramThreshold"
        hint="ramThresholdHint"
        values={RAM_THRESHOLDS}
        shown={(percent) => `${percent}%`}
      />
    </>
  );
}
