import { SoundRows } from './general/SoundRows';
import { PendingSettings } from './sections/pending/PendingSettings';
import type { SectionProps } from './types';

// The sound rows, then the speech settings, which their own subsystem will bring.
export default function AudioSection(props: SectionProps) {
  return (
    <>
      <SoundRows {...props} />
      <PendingSettings owner="speech" t={props.t} />
    </>
  );
}
