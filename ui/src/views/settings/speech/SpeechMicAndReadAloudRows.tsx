import { MIC_GAINS, READ_ALOUD_LANGUAGES, READ_ALOUD_VOICES, RSVP_CHUNK_SIZES, RSVP_SPEEDS } from './speechSettings';
import { SpeechNumberRow, SpeechSelectRow, SpeechSwitchRow, type SpeechRowsProps } from './SpeechRowControls';

// What the recording page does to the microphone, and the read-aloud reader's options.
export function SpeechMicAndReadAloudRows(props: SpeechRowsProps) {
  const { text } = props;
  return (
    <>
      <SpeechNumberRow {...props} field="mic_gain_boost" label="micGain" values={MIC_GAINS} shown={(gain) => `${gain}×`} />
      <SpeechSwitchRow {...props} field="auto_gain_control" label="autoGainControl" />
      <SpeechSwitchRow {...props} field="noise_suppression" label="noiseSuppression" />
      <SpeechSwitchRow {...props} field="echo_cancellation" label="echoCancellation" />
      <SpeechNumberRow {...props} field="tts_rsvp_chunk_size" label="readAloudChunk" values={RSVP_CHUNK_SIZES} />
      <SpeechNumberRow
        {...props}
        field="tts_rsvp_wpm"
        label="readAloudSpeed"
        values={RSVP_SPEEDS}
        shown={(wpm) => text('wordsPerMinute', wpm)}
      />
      <SpeechSelectRow {...props} field="tts_voice_id" label="readAloudVoice" options={READ_ALOUD_VOICES} />
      <SpeechSelectRow {...props} field="tts_language" label="readAloudLanguage" options={READ_ALOUD_LANGUAGES} />
    </>
  );
}
