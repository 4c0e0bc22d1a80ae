import { SoundRows } from './general/SoundRows';
import { SpeechRows } from './speech/SpeechRows';
import type { SectionProps } from './types';

// The sound rows, then the speech settings.
export default function AudioSection(props: SectionProps) {
  return (
    <>
      <SoundRows {...props} />
      <SpeechRows {...props} />
    </>
  );
}
