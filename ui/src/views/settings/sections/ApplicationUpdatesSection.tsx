import type { SectionProps } from '../types';

// Placeholder until the section is written.
export default function ApplicationUpdatesSection(_props: SectionProps) {
  return null;
}
