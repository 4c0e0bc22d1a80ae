import { RECOGNITION_LANGUAGES, REFINEMENT_TONES, TRANSCRIPTION_MODES, TRANSLATION_TARGETS } from './speechSettings';
import { SpeechSelectRow, SpeechSwitchRow, type SpeechRowsProps } from './SpeechRowControls';

// Recognition and translation languages, and how the local model refines a transcript.
export function SpeechRefinementRows(props: SpeechRowsProps) {
  return (
    <>
      <SpeechSelectRow {...props} field="inference_language" label="recognitionLanguage" options={RECOGNITION_LANGUAGES} />
      <SpeechSelectRow {...props} field="translation_target_lang" label="translationTarget" options={TRANSLATION_TARGETS} />
      <SpeechSelectRow
        {...props}
        field="transcription_mode"
        label="transcriptionMode"
        hint="transcriptionModeHint"
        options={TRANSCRIPTION_MODES}
      />
      <SpeechSelectRow {...props} field="refinement_tone" label="refinementTone" options={REFINEMENT_TONES} />
      <SpeechSwitchRow {...props} field="streaming_refinement" label="streamingRefinement" hint="streamingRefinementHint" />
      <SpeechSwitchRow {...props} field="visual_context_enabled" label="visualContext" hint="visualContextHint" />
    </>
  );
}
